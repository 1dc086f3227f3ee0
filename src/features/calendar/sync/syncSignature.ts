import { fnv1a32 } from "../../../lib/fnv1a";

/**
 * The signature of an item's exported content: 8 lower-case hexadecimal digits. Stored next to each
 * external copy, it tells whether the copy must be written again.
 */
export function syncSignature(text: string): string {
  return fnv1a32(text).toString(16).padStart(8, "0");
}
