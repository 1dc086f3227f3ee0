import type { CalendarLeadFollowUp } from "@/records/calendar";
import { DEFAULT_LEAD_COLOR, leadColorStyle } from "@/features/calendar/lib/calendarColors";

/** A lead follow-up in a grid cell; a click opens the lead. */
export function CalendarLeadChip({
  followUp,
  onOpenLead,
}: {
  followUp: CalendarLeadFollowUp;
  onOpenLead: (leadId: number) => void;
}) {
  return (
    <button
      type="button"
      className="block w-full truncate rounded border px-1 text-left text-xs leading-5"
      style={leadColorStyle(followUp.display_color || DEFAULT_LEAD_COLOR)}
      onClick={(click) => {
        click.stopPropagation();
        onOpenLead(followUp.lead_id);
      }}
    >
      ↗ {followUp.title}
    </button>
  );
}
