/**
 * Recurrence rules (the iCalendar RRULE form, five parts) and the editor's form
 * of plain choices: reading a stored rule into the form, writing the form back,
 * the editing rules and the validation of the recurrence section.
 */
import { formatIsoDate, weekdayOf } from "@/lib/dates";

export type RepeatChoice = "never" | "daily" | "weekly" | "monthly" | "yearly" | "custom";
export type RecurrenceUnit = "day" | "week" | "month" | "year";
export type RecurrenceEnd = "never" | "on" | "after";
export type WeekdayCode = "SU" | "MO" | "TU" | "WE" | "TH" | "FR" | "SA";

export interface RecurrenceForm {
  repeat: RepeatChoice;
  /** Digits as typed. */
  interval: string;
  customUnit: RecurrenceUnit;
  /** In the order the user pressed them. */
  weekdays: string[];
  ends: RecurrenceEnd;
  /** A calendar date or empty. */
  until: string;
  /** Digits as typed or empty. */
  count: string;
}

/** Sunday first, the order of a date's weekday number. */
export const WEEKDAY_CODES: readonly WeekdayCode[] = ["SU", "MO", "TU", "WE", "TH", "FR", "SA"];

/** The weekday buttons, Monday first. */
export const WEEKDAY_BUTTONS: ReadonlyArray<{ code: WeekdayCode; label: string }> = [
  { code: "MO", label: "M" },
  { code: "TU", label: "T" },
  { code: "WE", label: "W" },
  { code: "TH", label: "T" },
  { code: "FR", label: "F" },
  { code: "SA", label: "S" },
  { code: "SU", label: "S" },
];

const FREQ_OF_UNIT: Record<RecurrenceUnit, string> = { day: "DAILY", week: "WEEKLY", month: "MONTHLY", year: "YEARLY" };
const UNIT_OF_FREQ: Record<string, RecurrenceUnit> = { DAILY: "day", WEEKLY: "week", MONTHLY: "month", YEARLY: "year" };
const UNIT_OF_REPEAT: Partial<Record<RepeatChoice, RecurrenceUnit>> = {
  daily: "day",
  weekly: "week",
  monthly: "month",
  yearly: "year",
};

/**
 * The weekday of a calendar date, read from the date itself (no time zone). A
 * date cut short still names a day: a missing month or day counts as the first.
 */
export function weekdayOfDate(date: string): WeekdayCode {
  const [year, month, day] = date.split("-").map(Number);
  if (Number.isNaN(year)) return "MO";
  return WEEKDAY_CODES[weekdayOf(formatIsoDate(year, month || 1, day || 1))] ?? "MO";
}

export function defaultRecurrenceForm(startDate: string): RecurrenceForm {
  return {
    repeat: "never",
    interval: "1",
    customUnit: "week",
    weekdays: [weekdayOfDate(startDate)],
    ends: "never",
    until: "",
    count: "",
  };
}

export function repeatsWeekly(form: Pick<RecurrenceForm, "repeat" | "customUnit">): boolean {
  return form.repeat === "weekly" || (form.repeat === "custom" && form.customUnit === "week");
}

/** "day", "week", "month" or "year": the custom unit, else the unit of the repeat choice. */
export function recurrenceUnitWord(form: Pick<RecurrenceForm, "repeat" | "customUnit">): RecurrenceUnit {
  return form.repeat === "custom" ? form.customUnit : (UNIT_OF_REPEAT[form.repeat] ?? "week");
}

interface RulePart {
  name: string;
  value: string;
}

/** The NAME=VALUE parts of a rule text with both sides non-empty; a leading "RRULE:" in any case is dropped. */
export function ruleParts(rule: string | null | undefined): RulePart[] {
  if (!rule) return [];
  const body = rule.replace(/^rrule:/i, "");
  return body
    .split(";")
    .map((part) => {
      const at = part.indexOf("=");
      return at < 0 ? { name: part, value: "" } : { name: part.slice(0, at), value: part.slice(at + 1) };
    })
    .filter((part) => part.name !== "" && part.value !== "");
}

/** An UNTIL value as a calendar date: YYYYMMDD, optionally with "T", six digits and "Z", keeps its date. */
export function untilToDate(value: string): string {
  const match = /^(\d{4})(\d{2})(\d{2})(T\d{6}Z)?$/.exec(value);
  if (match) return `${match[1]}-${match[2]}-${match[3]}`;
  return value.slice(0, 10);
}

export function readRecurrenceRule(rule: string | null | undefined, startDate: string): RecurrenceForm {
  const form = defaultRecurrenceForm(startDate);
  if (!rule) return form;
  const parts = new Map<string, string>();
  for (const { name, value } of ruleParts(rule)) parts.set(name, value);
  const freq = parts.get("FREQ")?.toUpperCase();
  if (!freq || !(freq in UNIT_OF_FREQ)) return { ...form, repeat: "custom" };
  const interval = parts.get("INTERVAL");
  const byDay = parts.get("BYDAY");
  const weekdays = byDay ? byDay.split(",").filter((day) => day !== "") : freq === "WEEKLY" ? [weekdayOfDate(startDate)] : [];
  return {
    repeat: Number(interval) > 1 ? "custom" : (freq.toLowerCase() as RepeatChoice),
    interval: interval ?? "1",
    customUnit: UNIT_OF_FREQ[freq],
    weekdays,
    ends: parts.has("COUNT") ? "after" : parts.has("UNTIL") ? "on" : "never",
    until: parts.has("UNTIL") ? untilToDate(parts.get("UNTIL") as string) : "",
    count: parts.get("COUNT") ?? "",
  };
}

/** The rule the editor read and the start date it read it with. */
export interface StoredRecurrence {
  rule: string | null;
  startDate: string;
}

// Parts the form always decides itself; BYDAY is kept from a stored rule that is not weekly.
const FORM_PARTS = new Set(["FREQ", "INTERVAL", "UNTIL", "COUNT"]);

function hasKnownFrequency(rule: string): boolean {
  const freq = ruleParts(rule)
    .find((part) => part.name === "FREQ")
    ?.value.toUpperCase();
  return freq !== undefined && freq in UNIT_OF_FREQ;
}

function sameForm(a: RecurrenceForm, b: RecurrenceForm): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}

/**
 * The rule text of a form, or null for "never". When the form is still the one
 * read from the stored rule, the stored parts the form has no place for
 * (BYMONTHDAY, BYSETPOS, the BYDAY of a monthly rule…) are kept after the
 * written ones, so saving other fields of an event does not change its series.
 */
export function writeRecurrenceRule(form: RecurrenceForm, stored?: StoredRecurrence | null): string | null {
  if (form.repeat === "never") return null;
  const read = Number(form.interval);
  const interval = Math.max(1, Number.isNaN(read) || read === 0 ? 1 : read);
  const freq =
    form.repeat === "custom" ? FREQ_OF_UNIT[form.customUnit] : FREQ_OF_UNIT[UNIT_OF_REPEAT[form.repeat] as RecurrenceUnit];
  const parts: RulePart[] = [{ name: "FREQ", value: freq }];
  if (interval > 1 || form.repeat === "custom") parts.push({ name: "INTERVAL", value: String(interval) });
  if (freq === "WEEKLY" && form.weekdays.length > 0) parts.push({ name: "BYDAY", value: form.weekdays.join(",") });
  if (form.ends === "on" && form.until !== "") parts.push({ name: "UNTIL", value: form.until.replace(/-/g, "") });
  const count = Number(form.count);
  if (form.ends === "after" && count > 0) parts.push({ name: "COUNT", value: String(count) });
  if (stored?.rule && hasKnownFrequency(stored.rule) && sameForm(form, readRecurrenceRule(stored.rule, stored.startDate))) {
    const written = new Set(parts.map((part) => part.name));
    for (const part of ruleParts(stored.rule)) {
      const name = part.name.toUpperCase();
      if (!written.has(name) && !FORM_PARTS.has(name)) parts.push(part);
    }
  }
  return parts.map(({ name, value }) => `${name}=${value}`).join(";");
}

export interface RecurrenceErrors {
  interval?: string;
  weekdays?: string;
  until?: string;
  count?: string;
}

function atLeastOne(text: string): boolean {
  const value = text.trim() === "" ? Number.NaN : Number(text);
  return !Number.isNaN(value) && value >= 1;
}

/** The messages shown beneath the fields; empty when the section can be saved. */
export function validateRecurrence(form: RecurrenceForm): RecurrenceErrors {
  const errors: RecurrenceErrors = {};
  if (form.repeat === "never") return errors;
  if (!atLeastOne(form.interval)) errors.interval = "Repeat interval must be at least 1.";
  if (repeatsWeekly(form) && form.weekdays.length === 0) errors.weekdays = "Choose at least one weekday.";
  if (form.ends === "on" && form.until === "") errors.until = "End date is required.";
  if (form.ends === "after" && !atLeastOne(form.count)) errors.count = "Occurrence count must be positive.";
  return errors;
}

/** A new repeat choice; a weekly one keeps its weekdays or takes the start date's. */
export function changeRepeat(form: RecurrenceForm, repeat: RepeatChoice, startDate: string): RecurrenceForm {
  const next = { ...form, repeat };
  if (repeatsWeekly(next) && next.weekdays.length === 0) next.weekdays = [weekdayOfDate(startDate)];
  return next;
}

/** After the event's start date changed: a weekly form without weekdays takes the new start's. */
export function changeStartDate(form: RecurrenceForm, startDate: string): RecurrenceForm {
  if (repeatsWeekly(form) && form.weekdays.length === 0) return { ...form, weekdays: [weekdayOfDate(startDate)] };
  return form;
}

/** Removes a selected day, appends another (the list keeps the order of pressing). */
export function toggleWeekday(form: RecurrenceForm, code: string): RecurrenceForm {
  const weekdays = form.weekdays.includes(code) ? form.weekdays.filter((day) => day !== code) : [...form.weekdays, code];
  return { ...form, weekdays };
}

type PlainField = "customUnit" | "interval" | "ends" | "until" | "count";

export function setRecurrenceField<K extends PlainField>(
  form: RecurrenceForm,
  field: K,
  value: RecurrenceForm[K],
): RecurrenceForm {
  return { ...form, [field]: value };
}
