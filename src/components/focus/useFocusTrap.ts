// Keeps keyboard focus inside a modal container while it is open: focus moves
// into it on opening, and Tab and Shift+Tab wrap around its controls.
import { useEffect, type RefObject } from "react";
import { focusableElements } from "./focusable";

export function useFocusTrap(container: RefObject<HTMLElement | null>, active: boolean): void {
  useEffect(() => {
    const root = container.current;
    if (!active || !root) return undefined;
    if (!root.contains(document.activeElement)) (focusableElements(root)[0] ?? root).focus();
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Tab") return;
      const elements = focusableElements(root);
      if (elements.length === 0) {
        event.preventDefault();
        root.focus();
        return;
      }
      const first = elements[0];
      const last = elements[elements.length - 1];
      const current = document.activeElement;
      if (event.shiftKey && (current === first || !root.contains(current))) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && (current === last || !root.contains(current))) {
        event.preventDefault();
        first.focus();
      }
    };
    document.addEventListener("keydown", onKeyDown);
    return () => document.removeEventListener("keydown", onKeyDown);
  }, [container, active]);
}
