/** Shared pieces of the event and task pointer protocols. */
import type { PointerEvent as ReactPointerEvent } from "react";

/** A press becomes a drag once the pointer has moved this far (px, straight line). */
export const DRAG_THRESHOLD_PX = 6;

/** How long a drop keeps the click that follows its release from acting. */
export const JUST_DROPPED_MS = 250;

/** The pressed element when it took the pointer's capture (the handles do; a chip's body does not). */
export function heldCapture(pointer: ReactPointerEvent<HTMLElement>): Element | null {
  return pointer.currentTarget.hasPointerCapture?.(pointer.pointerId) ? pointer.currentTarget : null;
}
