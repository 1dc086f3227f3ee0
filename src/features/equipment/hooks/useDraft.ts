import { useState } from "react";

/**
 * The values of a record form. `set("name")` is one field's change handler; `change` takes
 * several fields at once, as a group of fields hands them on.
 */
export function useDraft<D extends object>(start: () => D) {
  const [draft, setDraft] = useState(start);
  const change = (patch: Partial<D>) => setDraft((current) => ({ ...current, ...patch }));
  const set =
    <K extends keyof D>(key: K) =>
    (value: D[K]) =>
      setDraft((current) => ({ ...current, [key]: value }));
  return { draft, setDraft, change, set };
}
