// The element that scrolls the console's section content; long lists draw
// only the rows that are near its visible part.
import { createContext, useContext } from "react";

export const ConsoleScrollerContext = createContext<() => HTMLElement | null>(() => null);

export function useConsoleScroller(): () => HTMLElement | null {
  return useContext(ConsoleScrollerContext);
}
