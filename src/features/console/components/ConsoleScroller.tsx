import { useCallback, useRef, type ReactNode } from "react";
import { ConsoleScrollerContext } from "../hooks/useConsoleScroller";

/** The scrolling area of the console's section content; long lists inside it draw only what it shows. */
export function ConsoleScroller({ className, children }: { className?: string; children: ReactNode }) {
  const ref = useRef<HTMLElement>(null);
  const getScroller = useCallback(() => ref.current, []);
  return (
    <ConsoleScrollerContext.Provider value={getScroller}>
      <main ref={ref} className={className}>
        {children}
      </main>
    </ConsoleScrollerContext.Provider>
  );
}
