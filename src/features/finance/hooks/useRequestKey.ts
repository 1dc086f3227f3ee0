// The key that lets the service recognise a repeated create: a new one whenever
// the form changes and after a success; kept after a failure, so that sending the
// unchanged form again repeats it and never makes a second invoice or payment.
import { useCallback, useState } from "react";

export const newRequestKey = () => crypto.randomUUID();

export function useRequestKey(): [string, () => void] {
  const [key, setKey] = useState(newRequestKey);
  const renew = useCallback(() => setKey(newRequestKey()), []);
  return [key, renew];
}
