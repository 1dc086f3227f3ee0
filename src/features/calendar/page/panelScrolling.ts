/** On narrow screens the side column sits below the calendar, so opening or closing the editor scrolls to it. */
import { useEffect, type RefObject } from "react";

export const NARROW_CALENDAR_QUERY = "(max-width: 1279px)";

/** Scrolls so that the element's top lands 12 px below the page header. */
export function scrollToCalendarElement(element: HTMLElement | null): void {
  if (!element) return;
  const header = document.querySelector("header");
  const headerHeight = header instanceof HTMLElement ? header.offsetHeight : 64;
  const top = element.getBoundingClientRect().top + window.scrollY - headerHeight - 12;
  window.scrollTo({ top, behavior: "smooth" });
}

export function usePanelScrolling(panel: unknown, target: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    if (!panel || !window.matchMedia?.(NARROW_CALENDAR_QUERY).matches) return undefined;
    const frame = requestAnimationFrame(() => scrollToCalendarElement(target.current));
    return () => cancelAnimationFrame(frame);
  }, [panel, target]);
}
