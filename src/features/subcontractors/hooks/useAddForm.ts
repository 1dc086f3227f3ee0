/**
 * The values of an add form that empties some fields as soon as it is sent.
 * When the add fails, what was typed comes back (unless the user has typed
 * something new there since) and the failure's message is kept for the form.
 */
import { useRef, useState } from "react";
import { restoreTyped } from "../lib/subcontractorForms";

export function useAddForm<Values extends object, Body>(
  initial: () => Values,
  emptied: (values: Values) => Values,
  send: (body: Body) => Promise<string | null>,
) {
  const [values, setValues] = useState<Values>(initial);
  const [error, setError] = useState<string | null>(null);
  const latest = useRef(values);
  latest.current = values;
  const set = (key: keyof Values) => (value: Values[keyof Values]) => setValues((current) => ({ ...current, [key]: value }));
  const submit = async (body: Body) => {
    const typed = values;
    const empty = emptied(values);
    setError(null);
    setValues(empty);
    const failure = await send(body);
    if (failure) {
      setValues(restoreTyped(latest.current, empty, typed));
      setError(failure);
    }
  };
  return { values, set, error, submit };
}
