/**
 * The punch correction form's fields and the request they make. Times are
 * edited as wall-clock texts of the device's own zone and sent as instants;
 * an untouched field sends the entry's own text back unchanged.
 */
import { instantOfWallClock, wallClockOf } from "@/lib/dates";
import type { PunchCorrectionBody, TimeEntry } from "@/records/timekeeping";

export const INVALID_DATE_TIME = "Enter a valid date and time in your device’s timezone.";

export interface CorrectionDraft {
  clockIn: string;
  clockOut: string;
  notes: string;
  classCodeId: string;
  reason: string;
}

const LOCAL_DATE_TIME = /^(\d{4}-\d{2}-\d{2})T(\d{2}:\d{2}(?::\d{2})?)$/;

/** The instant's wall-clock time in the device's zone, "YYYY-MM-DDTHH:MM:SS"; empty for none. */
export function localDateTimeText(instant: string | null): string {
  if (!instant) return "";
  const date = new Date(instant);
  if (Number.isNaN(date.getTime())) return "";
  const { date: day, time } = wallClockOf(date);
  return `${day}T${time}`;
}

/** A text without seconds reads as ":00". */
const withSeconds = (text: string) => (text.length === 16 ? `${text}:00` : text);

/**
 * The instant of a device-local date-time text, or null when the text names no
 * real wall-clock time (a day that does not exist, or a time a daylight-saving
 * change skips): turning the instant back must give the same text.
 */
export function parseLocalDateTime(text: string): Date | null {
  const match = LOCAL_DATE_TIME.exec(text);
  if (!match) return null;
  // A time a daylight-saving change skips reads as a later one, which the check below refuses.
  const date = instantOfWallClock(match[1], match[2]);
  if (Number.isNaN(date.getTime())) return null;
  return localDateTimeText(date.toISOString()) === withSeconds(text) ? date : null;
}

export function startingDraft(entry: TimeEntry): CorrectionDraft {
  return {
    clockIn: localDateTimeText(entry.clock_in_at),
    clockOut: localDateTimeText(entry.clock_out_at),
    notes: entry.notes ?? "",
    classCodeId: entry.class_code_id === null ? "" : String(entry.class_code_id),
    reason: "",
  };
}

/** The correction request, or the validation message when a time is not a real local time. */
export function correctionBody(entry: TimeEntry, draft: CorrectionDraft): { body: PunchCorrectionBody } | { error: string } {
  const starting = startingDraft(entry);
  const clockIn = parseLocalDateTime(draft.clockIn);
  const clockOut = draft.clockOut === "" ? null : parseLocalDateTime(draft.clockOut);
  if (!clockIn || (draft.clockOut !== "" && !clockOut)) return { error: INVALID_DATE_TIME };
  const unchanged = (typed: string, start: string) => withSeconds(typed) === withSeconds(start);
  const chosenCode = draft.classCodeId === "" ? null : Number(draft.classCodeId);
  return {
    body: {
      version: entry.version,
      ...(chosenCode !== null && chosenCode !== entry.class_code_id ? { class_code_id: chosenCode } : {}),
      clock_in_at: unchanged(draft.clockIn, starting.clockIn) ? entry.clock_in_at : clockIn.toISOString(),
      clock_out_at:
        clockOut === null
          ? null
          : unchanged(draft.clockOut, starting.clockOut) && entry.clock_out_at
            ? entry.clock_out_at
            : clockOut.toISOString(),
      notes: draft.notes === "" ? null : draft.notes,
      reason: draft.reason,
    },
  };
}
