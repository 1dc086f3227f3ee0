/**
 * Whether a name or title shows anything. White space is not the only blank: zero-width characters,
 * direction marks and overrides, a byte-order mark and a few fillers draw as nothing too, so a name
 * made of them would list as an empty row. The service applies the same rule, and refuses a name
 * holding half of a surrogate pair, which is no character at all.
 */

// White space, controls, format characters (zero-width space and joiners, word joiner, byte-order
// mark, direction marks, embeddings, overrides and isolates, soft hyphen), variation selectors,
// and the fillers and blank pattern that draw as nothing.
const INVISIBLE = /[\s\p{Cc}\p{Cf}\p{Zs}\u115F\u1160\u2800\u3164\uFFA0]|\p{Variation_Selector}|\u034F|\u17B4|\u17B5/gu;

/** True when nothing a reader could see is left once white space and invisible characters are taken out. */
export function isBlankText(text: string | null | undefined): boolean {
  return (text ?? "").replace(INVISIBLE, "") === "";
}
