// Gives focus back to where it was when a menu, drawer or dialog opened, once it
// closes (or unmounts), unless the user has meanwhile put focus somewhere else.
import { useLayoutEffect, type RefObject } from "react";

export function useFocusReturn(active: boolean, container?: RefObject<HTMLElement | null>): void {
  useLayoutEffect(() => {
    if (!active) return undefined;
    const previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const containerElement = container?.current ?? null;
    return () => {
      if (!previous || !previous.isConnected) return;
      const current = document.activeElement;
      const focusWasLost = current === null || current === document.body || !current.isConnected;
      if (focusWasLost || containerElement?.contains(current)) previous.focus();
    };
  }, [active, container]);
}
