/** How the register shows readings, dates and the type-and-place line of a record. */
import { formatCalendarDate } from "@/lib/dates";
import type { Equipment } from "../api/equipmentRecords";
import { EQUIPMENT_TYPES, enumLabel } from "./equipmentEnums";

/** "N/A" when not applicable or missing, the integer when whole, else one decimal. */
export function formatReading(value: number | null | undefined, notApplicable = false): string {
  if (notApplicable || value === null || value === undefined) return "N/A";
  return Number.isInteger(value) ? String(value) : String(Math.round(value * 10) / 10);
}

/** The reading of a record by the same rule. */
export function equipmentReading(record: Pick<Equipment, "current_hours_miles" | "hours_miles_na">): string {
  return formatReading(record.current_hours_miles, record.hours_miles_na);
}

// Long logbooks and reservation lists show the same few days again and again, and each format builds a formatter: keep the texts.
const dayTexts = new Map<string, string>();

/** A business date with the default short month, day and year; empty for none. */
export function formatBusinessDate(date: string | null | undefined): string {
  if (!date) return "";
  let text = dayTexts.get(date);
  if (text === undefined) {
    if (dayTexts.size >= 5000) dayTexts.clear();
    text = formatCalendarDate(date);
    dayTexts.set(date, text);
  }
  return text;
}

/** The type label and the location ("No location" when none). */
export function typeAndLocation(record: Pick<Equipment, "equipment_type" | "location">): string {
  return `${enumLabel(EQUIPMENT_TYPES, record.equipment_type)} · ${record.location ?? "No location"}`;
}
