import { useEffect, useState } from "react";

export const SEARCH_PAUSE_MS = 220;

/** The trimmed text once typing has paused for 220 ms; every change restarts the pause. */
export function useSearchQuery(text: string): string {
  const [query, setQuery] = useState("");
  useEffect(() => {
    const timer = window.setTimeout(() => setQuery(text.trim()), SEARCH_PAUSE_MS);
    return () => window.clearTimeout(timer);
  }, [text]);
  return query;
}
