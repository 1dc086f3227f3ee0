import { useState } from "react";
import { Palette } from "lucide-react";
import { useLeadsColor } from "@/records/leads";
import { DEFAULT_LEADS_COLOR, LeadsColorDialog } from "./LeadsColorDialog";

/** "Leads Color": the colour of lead items in the calendar, and the dialog that changes it. */
export function LeadsColorButton() {
  const { token, query } = useLeadsColor();
  const [open, setOpen] = useState(false);
  const color = query.data?.color ?? DEFAULT_LEADS_COLOR;
  return (
    <>
      <button type="button" disabled={query.isFetching || query.isError} onClick={() => setOpen(true)}>
        <Palette aria-hidden="true" className="h-4 w-4" />
        Leads Color
        <span
          aria-hidden="true"
          className="inline-block h-4 w-4 rounded-full border border-ink/20"
          style={{ backgroundColor: color }}
        />
      </button>
      {query.isError && (
        <p role="alert" className="text-sm text-red-700">
          Leads color could not load. Refresh and try again.
        </p>
      )}
      {open && <LeadsColorDialog token={token} initial={color} onClose={() => setOpen(false)} />}
    </>
  );
}
