import type { TimelineEvent } from "../api/timelineApi";

/** The id of the business an event's badge names: the business itself, or the one its details name; null otherwise. */
export function businessIdOfEvent(event: TimelineEvent): number | null {
  if (event.object_type === "business") return event.object_id;
  const id = event.event_metadata?.business_id;
  return typeof id === "number" && Number.isFinite(id) ? id : null;
}

/** Who wrote the event: the note's author, or the system for recorded changes. */
export function authorOfEvent(event: TimelineEvent): string {
  if (event.event_type === "note") return event.author_name || "VELMORA user";
  return "VELMORA";
}

/** The note's object id as typed: a whole number above 0 (surrounding blanks allowed), else null. */
export function parseNoteObjectId(text: string): number | null {
  const trimmed = text.trim();
  if (trimmed === "") return null;
  const value = Number(trimmed);
  return Number.isSafeInteger(value) && value > 0 ? value : null;
}
