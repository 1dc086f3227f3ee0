import { useEffect, useRef } from "react";
import { useLocation, useSearchParams, type Location } from "react-router";
import type { Lead } from "@/records/leads";
import { leadToEdit, withoutEdit } from "../lib/leadAddress";

/**
 * Opens the lead named by `leadId` and `edit=1` once the list has loaded, then drops `edit` from the
 * address. Every navigation counts, the same address followed again included.
 */
export function useLeadAddress(leads: Lead[] | undefined, open: (lead: Lead) => void): void {
  const location = useLocation();
  const [params, setParams] = useSearchParams();
  // The navigation last acted on (the router makes a new location for each one): a later refresh of
  // the list does not open the editor again, while a repeated address does.
  const handled = useRef<Location | null>(null);
  useEffect(() => {
    const lead = leadToEdit(params, leads);
    if (!lead || handled.current === location) return;
    handled.current = location;
    open(lead);
    // Dropped at once rather than in a transition: a replacement still waiting to be drawn when the same address is
    // followed again (a busy machine) is never drawn, and the router's location would then look as it did before,
    // so the editor would not open again. From a microtask, since React flushes nothing from inside an effect.
    queueMicrotask(() => setParams(withoutEdit(params), { replace: true, flushSync: true }));
    // eslint-disable-next-line react-hooks/exhaustive-deps -- `open` is new on every render; the navigation and the list decide
  }, [location, leads]);
}
