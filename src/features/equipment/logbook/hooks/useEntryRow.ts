import { useRef, useState } from "react";
import type { ResourceWrite } from "@/records/resourceWrite";

/**
 * The values of a logbook add row, sent through the row's write. `send` clears
 * the given fields at once, as the row always did; when the write fails, the
 * sent values come back (each unless the user typed into it since), so the
 * entry is not lost while the page says why.
 */
export function useEntryRow<T extends Record<string, string>, TInput>(start: T, write: ResourceWrite<TInput, unknown>) {
  const [values, setValues] = useState(start);
  const current = useRef(values);
  current.current = values;

  const set = (key: keyof T) => (value: string) => setValues((previous) => ({ ...previous, [key]: value }));

  async function send(cleared: (keyof T)[], input: (values: T) => TInput) {
    const sent = current.current;
    const blanked = { ...sent };
    for (const key of cleared) blanked[key] = "" as T[keyof T];
    setValues(blanked);
    const outcome = await write.run(input(sent));
    if (outcome.ok) return;
    setValues((now) => {
      const back = { ...now };
      for (const key of cleared) if (now[key] === "") back[key] = sent[key];
      return back;
    });
  }

  return { values, set, saving: write.isPending, send };
}
