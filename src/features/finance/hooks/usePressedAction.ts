import { useEffect, useState } from "react";

/**
 * Which of a panel's buttons started the workspace's running action, so that
 * this one alone reads as working while the others are only disabled. The mark
 * goes once the workspace is idle again.
 */
export function usePressedAction<Key extends string>(busy: boolean) {
  const [pressed, setPressed] = useState<Key | null>(null);
  useEffect(() => {
    if (!busy) setPressed(null);
  }, [busy]);
  return {
    press: (key: Key) => setPressed(key),
    working: (key: Key) => busy && pressed === key,
  };
}
