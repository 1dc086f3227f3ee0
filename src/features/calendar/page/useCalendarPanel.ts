/**
 * The side column's editor: which panel is open, a request id of its own for
 * each opening (so an editor opened again starts afresh), an opening put off to
 * the next frame, and the scrolling to it or back on narrow screens.
 */
import { useCallback, useEffect, useRef, useState, type RefObject } from "react";
import { clearOAuthReturnDraft, type CalendarOAuthReturnValue } from "../connection/oauthReturnDraft";
import type { CalendarPanelState } from "../lib/panelState";
import { NARROW_CALENDAR_QUERY, scrollToCalendarElement, usePanelScrolling } from "./panelScrolling";

type WithoutRequestId<State> = State extends unknown ? Omit<State, "requestId"> : never;
/** A panel to open; the opening gives it its request id. */
export type CalendarPanelOpening = WithoutRequestId<CalendarPanelState>;

function blurFocus() {
  if (document.activeElement instanceof HTMLElement) document.activeElement.blur();
}

export function useCalendarPanel(
  restored: CalendarOAuthReturnValue | null,
  panelColumn: RefObject<HTMLElement | null>,
  calendarSection: RefObject<HTMLElement | null>,
) {
  const [panel, setPanel] = useState<CalendarPanelState | null>(() => restored?.panel ?? null);
  const requestCounter = useRef(restored?.panel.requestId ?? 0);
  const openingFrame = useRef<number | null>(null);

  const cancelOpening = useCallback(() => {
    if (openingFrame.current !== null) cancelAnimationFrame(openingFrame.current);
    openingFrame.current = null;
  }, []);
  useEffect(() => cancelOpening, [cancelOpening]);
  usePanelScrolling(panel, panelColumn);

  const show = (opening: CalendarPanelOpening) => {
    requestCounter.current += 1;
    setPanel({ ...opening, requestId: requestCounter.current } as CalendarPanelState);
  };
  /** Closes what is open now and opens `opening` at the next frame, so the editor starts from nothing. */
  const showNextFrame = (opening: CalendarPanelOpening) => {
    setPanel(null);
    cancelOpening();
    openingFrame.current = requestAnimationFrame(() => {
      openingFrame.current = null;
      show(opening);
    });
  };
  /** The side column goes back to the agenda; a draft kept for a provider's return is dropped. */
  const dismiss = () => {
    blurFocus();
    clearOAuthReturnDraft();
    setPanel(null);
  };
  const close = () => {
    dismiss();
    if (window.matchMedia?.(NARROW_CALENDAR_QUERY).matches) {
      requestAnimationFrame(() => scrollToCalendarElement(calendarSection.current));
    }
  };
  return { panel, show, showNextFrame, cancelOpening, dismiss, close };
}
