/**
 * Task titles and hours as the projects, templates and accuracy pages read and
 * write them. Hours may arrive from the service as numbers or decimal text.
 */

/** The most hours one task may hold, estimated or actual; the service refuses more. */
export const MAX_TASK_HOURS = 10_000;

/** Trimmed, lower case, every run of white space folded to one blank. */
export function normalizeTaskTitle(title: string): string {
  return title.trim().toLowerCase().replace(/\s+/g, " ");
}

/**
 * A whole number unchanged; any other with exactly one decimal. The rounding
 * is decided on the stored double itself (as toFixed does), so 2.25 gives 2.3
 * (a tie goes to the larger) while 0.35, stored just below, gives 0.3.
 */
export function formatHourNumber(value: number): string {
  return Number.isInteger(value) ? String(value) : value.toFixed(1);
}

export function formatHours(value: number): string {
  return `${formatHourNumber(value)} hrs`;
}

/**
 * Hours as the service may send them (number, decimal text or null), as a number or null. A value
 * beyond MAX_TASK_HOURS either way reads as none: the service refuses it today, and a page that
 * summed or split it by work days could show Infinity or never finish.
 */
export function readHours(value: unknown): number | null {
  if (value === null || value === undefined || value === "") return null;
  const number = typeof value === "number" ? value : Number(value);
  return Number.isFinite(number) && Math.abs(number) <= MAX_TASK_HOURS ? number : null;
}

/** The text an hours input starts with: empty for no value. */
export function formatHoursInput(value: unknown): string {
  const hours = readHours(value);
  return hours === null ? "" : formatHourNumber(hours);
}

/** Typed hours: empty gives null, as does anything but a finite number not below 0. */
export function parseHoursInput(text: string): number | null {
  const trimmed = text.trim();
  if (!trimmed) return null;
  const value = Number(trimmed);
  return Number.isFinite(value) && value >= 0 ? value : null;
}

/**
 * Why typed hours cannot be sent, in the form's words, or null. The one refusal is more than a task
 * may hold; an empty or negative entry is sent as no value.
 */
export function hoursInputError(text: string, label: string): string | null {
  const hours = parseHoursInput(text);
  return hours !== null && hours > MAX_TASK_HOURS ? `${label} must be at most ${MAX_TASK_HOURS.toLocaleString("en-US")}.` : null;
}
