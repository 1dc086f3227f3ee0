import type { CalendarEvent } from "@/records/calendar";

/** What the side column's editor was opened for; every opening has its own request id. */
export type CalendarPanelState =
  | { mode: "create"; date: string; source?: CalendarEvent; requestId: number }
  | { mode: "edit"; eventId: number; event?: CalendarEvent; requestId: number };
