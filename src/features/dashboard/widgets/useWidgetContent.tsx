// What each visible widget shows: the summary widgets from the shared reads
// keyed by the dashboard's today.
import type { ReactNode } from "react";
import { useSummaryReads } from "../api/summaryReads";
import { useDashboardToday } from "../hooks/useDashboardToday";
import type { DashboardWidgetId } from "../lib/dashboardWidgets";
import { summaryWidgetContent } from "./SummaryWidgets";

export function useWidgetContent(visibleIds: readonly DashboardWidgetId[]): (id: DashboardWidgetId) => ReactNode {
  const today = useDashboardToday();
  const reads = useSummaryReads(visibleIds, today);
  return (id) => summaryWidgetContent(id, reads, today);
}
