import { useCallback } from "react";
import { type Lead, useLeads } from "@/records/leads";
import { useAuthStore } from "@/lib/tokenStore";
import { refetchUnlessFresh } from "@/lib/freshOnMount";
import { weakMemo } from "@/lib/weakMemo";
import { followUpRows } from "../lib/leadFollowUps";
import { FetchedWidgetList } from "./FetchedWidgetList";

// Kept per answer and day: the widget is drawn again on every visit to the dashboard.
const rememberedRows = weakMemo(followUpRows);

const TEXTS = {
  failed: "Lead follow-ups could not load.",
  loading: "Loading follow-ups…",
  empty: "No follow-ups due today or overdue.",
};

/** Open leads whose follow-up is due by the dashboard's today. */
export function LeadFollowUpsWidget({ today }: { today: string }) {
  const token = useAuthStore((state) => state.token);
  const leads = useLeads({ enabled: Boolean(token), retry: false, refetchOnMount: refetchUnlessFresh });
  const rowsOf = useCallback((list: Lead[]) => rememberedRows(list, today), [today]);
  return <FetchedWidgetList query={leads} rowsOf={rowsOf} texts={TEXTS} />;
}
