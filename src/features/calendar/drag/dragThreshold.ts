/** Shared pieces of the event and task pointer protocols. */

/** A press becomes a drag once the pointer has moved this far (px, straight line). */
export const DRAG_THRESHOLD_PX = 6;

/** How long a drop keeps the click that follows its release from acting. */
export const JUST_DROPPED_MS = 250;

export function hasMovedEnough(startX: number, startY: number, x: number, y: number): boolean {
  return Math.hypot(x - startX, y - startY) >= DRAG_THRESHOLD_PX;
}
