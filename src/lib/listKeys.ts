/**
 * A windowed list's key for each index: a field of its entry. The virtualizer
 * walks every entry again whenever its key function changes, so the function
 * stays the same for as long as the list does (a key function made on each
 * render cost a walk of the whole list on every render and scroll frame).
 */
import { useCallback } from "react";

export function useListKey<Entry, Field extends keyof Entry>(
  list: readonly Entry[],
  field: Field,
): (index: number) => Entry[Field] {
  return useCallback((index: number) => list[index][field], [list, field]);
}

export function useIdKey<Entry extends { id: string | number }>(list: readonly Entry[]): (index: number) => Entry["id"] {
  return useListKey(list, "id");
}
