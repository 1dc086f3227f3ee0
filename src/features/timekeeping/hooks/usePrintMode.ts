/**
 * Whether the page is being printed, for views that draw only part of a long
 * list on screen but must print all of it. It turns on before the browser lays
 * the page out for print (its `beforeprint`, a print media query, or a print the
 * view starts itself) and off after the print.
 */
import { useCallback, useEffect, useState } from "react";
import { flushSync } from "react-dom";

/** A print started by the view that no `afterprint` follows (a shell that sends none) ends after this long. */
export const PRINT_MODE_LIMIT_MS = 60_000;

export function usePrintMode() {
  const [printing, setPrinting] = useState(false);
  const [limit, setLimit] = useState<number | null>(null);

  useEffect(() => {
    // Drawn at once: the print layout follows the handler's changes, not a later render.
    const start = () => flushSync(() => setPrinting(true));
    const end = () => {
      setPrinting(false);
      setLimit(null);
    };
    const media = typeof window.matchMedia === "function" ? window.matchMedia("print") : null;
    const mediaChanged = (event: MediaQueryListEvent) => (event.matches ? start() : end());
    window.addEventListener("beforeprint", start);
    window.addEventListener("afterprint", end);
    media?.addEventListener?.("change", mediaChanged);
    return () => {
      window.removeEventListener("beforeprint", start);
      window.removeEventListener("afterprint", end);
      media?.removeEventListener?.("change", mediaChanged);
    };
  }, []);

  useEffect(() => {
    if (limit === null) return undefined;
    const timer = window.setTimeout(() => {
      setPrinting(false);
      setLimit(null);
    }, limit);
    return () => window.clearTimeout(timer);
  }, [limit]);

  /** Runs `print` with every row drawn; the rows stay drawn until the print ends. */
  const printWhole = useCallback(async (print: () => Promise<void>) => {
    flushSync(() => setPrinting(true));
    try {
      await print();
    } finally {
      setLimit(PRINT_MODE_LIMIT_MS);
    }
  }, []);

  return { printing, printWhole };
}
