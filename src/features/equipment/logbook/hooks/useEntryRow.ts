import { useRef, useState } from "react";

/**
 * The values of a logbook add row. `send` clears the given fields at once, as
 * the row always did, and waits for the request; when it fails, the sent
 * values come back (each unless the user typed into it since) and the promise
 * rejects, so the page can say why instead of losing the entry.
 */
export function useEntryRow<T extends Record<string, string>>(start: T) {
  const [values, setValues] = useState(start);
  const current = useRef(values);
  current.current = values;
  const [saving, setSaving] = useState(false);

  const set = (key: keyof T) => (value: string) => setValues((previous) => ({ ...previous, [key]: value }));

  async function send(cleared: (keyof T)[], request: (values: T) => Promise<unknown>) {
    const sent = current.current;
    const blanked = { ...sent };
    for (const key of cleared) blanked[key] = "" as T[keyof T];
    setValues(blanked);
    setSaving(true);
    try {
      await request(sent);
    } catch (error) {
      setValues((now) => {
        const back = { ...now };
        for (const key of cleared) if (now[key] === "") back[key] = sent[key];
        return back;
      });
      throw error;
    } finally {
      setSaving(false);
    }
  }

  return { values, set, saving, send };
}
