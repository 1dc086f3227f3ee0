import { useEffect, useRef } from "react";
import { useSearchParams } from "react-router";
import type { Lead } from "@/records/leads";
import { leadToEdit, withoutEdit } from "../lib/leadAddress";

/** Opens the lead named by `leadId` and `edit=1` once the list has loaded, then drops `edit` from the address. */
export function useLeadAddress(leads: Lead[] | undefined, open: (lead: Lead) => void): void {
  const [params, setParams] = useSearchParams();
  // The address last acted on: a later refresh of the list does not open the editor again.
  const handled = useRef<string | null>(null);
  useEffect(() => {
    const lead = leadToEdit(params, leads);
    const address = params.toString();
    if (!lead || handled.current === address) return;
    handled.current = address;
    open(lead);
    setParams(withoutEdit(params), { replace: true });
    // eslint-disable-next-line react-hooks/exhaustive-deps -- `open` is new on every render; the address and the list decide
  }, [params, leads]);
}
