/**
 * Whether a contact belongs under a letter of the letter bar: the initial of
 * its first or its last name is that letter. Accents are folded ("Émile" under
 * E), "Last, First" is understood, and a trailing Jr., Sr., II, III or IV is
 * passed over when the name has more than two words.
 */
const NAME_SUFFIXES = new Set(["JR", "JR.", "SR", "SR.", "II", "III", "IV"]);

function normalizeName(name: string): string {
  return name.normalize("NFD").replace(/\p{M}/gu, "").trim().toUpperCase();
}

/** The first letter of a name part, skipping digits, brackets and other non-letters. */
function initialOf(part: string): string | null {
  return /\p{L}/u.exec(part)?.[0] ?? null;
}

function firstAndLastName(normalized: string): [string, string] | null {
  const pieces = normalized.split(/\s+/).filter((piece) => piece.length > 0);
  if (pieces.length === 0) return null;
  let first = pieces[0];
  let last = pieces[pieces.length - 1];
  const comma = normalized.indexOf(",");
  if (comma >= 0) {
    last = normalized.slice(0, comma);
    const afterComma = normalized.slice(comma + 1);
    const secondComma = afterComma.indexOf(",");
    const given = (secondComma >= 0 ? afterComma.slice(0, secondComma) : afterComma).trim();
    first = given.split(/\s+/)[0] ?? "";
  } else if (pieces.length > 2 && NAME_SUFFIXES.has(last)) {
    last = pieces[pieces.length - 2];
  }
  return [first, last];
}

/** The letters a name is listed under: the initials of its first and last names, folded to upper case. */
export function nameInitials(name: string): string[] {
  const names = firstAndLastName(normalizeName(name));
  if (!names) return [];
  return names.map(initialOf).filter((initial) => initial !== null);
}

export function matchesNameInitial(name: string, letter: string | null): boolean {
  if (letter === null) return true;
  return nameInitials(name).includes(letter);
}
