/**
 * Task titles and hours as the projects, templates and accuracy pages read and
 * write them. Hours may arrive from the service as numbers or decimal text.
 */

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

/** Hours as the service may send them (number, decimal text or null), as a number or null. */
export function readHours(value: unknown): number | null {
  if (value === null || value === undefined || value === "") return null;
  const number = typeof value === "number" ? value : Number(value);
  return Number.isFinite(number) ? number : null;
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
