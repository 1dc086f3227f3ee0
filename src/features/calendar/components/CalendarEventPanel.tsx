/**
 * The event editor of the side column. The page opens it with these inputs; the
 * form itself (fields, validation, save, delete, duplicate) is still to come,
 * so for now it names what it was opened for and offers to close.
 */
import type { Business } from "@/features/businesses/businessesApi";
import type { CalendarEvent, CalendarEventInput } from "../api/calendarRecords";

export interface CalendarEventPanelProps {
  mode: "create" | "edit";
  date: string;
  event: CalendarEvent | undefined;
  businesses: Business[];
  defaultBusinessId: number | null;
  isSaving: boolean;
  isDeleting: boolean;
  saveErrorMessage: string | null;
  initialDraft: unknown;
  onCancel: () => void;
  onSave: (body: CalendarEventInput) => void;
  onDelete: (event: CalendarEvent) => void;
  onDuplicate: (event: CalendarEvent) => void;
}

export function CalendarEventPanel({ mode, date, event, onCancel }: CalendarEventPanelProps) {
  return (
    <section aria-label={mode === "create" ? "New Event" : "Edit Event"} className="space-y-3 rounded-lg border border-line bg-surface p-4">
      <h2 className="text-lg font-semibold">{mode === "create" ? "New Event" : (event?.title ?? "Event")}</h2>
      <p className="text-sm text-muted">{mode === "create" ? date : `${event?.start_date ?? date}`}</p>
      <button type="button" className="rounded-md border border-line px-3 py-1.5 text-sm" onClick={onCancel}>
        Cancel
      </button>
    </section>
  );
}
