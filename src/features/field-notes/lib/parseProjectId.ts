/**
 * A project or task id from the address: the number the text denotes (blanks
 * around it ignored; exponent and hexadecimal notations accepted) when it is
 * an integer above 0, else null.
 */
export function parseProjectId(text: string | null | undefined): number | null {
  if (text === null || text === undefined) return null;
  const trimmed = text.trim();
  if (!trimmed) return null;
  const value = Number(trimmed);
  return Number.isSafeInteger(value) && value > 0 ? value : null;
}
