/** How the register's editors turn typed values into request values, and back. */

/** Trimmed text; null when nothing is left. */
export function textValue(text: string): string | null {
  const trimmed = text.trim();
  return trimmed === "" ? null : trimmed;
}

/** Null for empty text or text that is not a finite number; the number otherwise. */
export function numberValue(text: string): number | null {
  const trimmed = text.trim();
  if (trimmed === "") return null;
  const number = Number(trimmed);
  return Number.isFinite(number) ? number : null;
}

/** Null for an empty field; otherwise the number of the text. */
export function yearValue(text: string): number | null {
  return text === "" ? null : Number(text);
}

/** A date field's text; null when empty. */
export function optionalDateValue(text: string): string | null {
  return text === "" ? null : text;
}

/** A normalised number as a form shows it; empty for null. */
export function numberText(value: number | null | undefined): string {
  return value === null || value === undefined ? "" : String(value);
}
