/**
 * The pointer gesture of dragging something by its handle: after a press with
 * the main button, window listeners follow that pointer; the drag starts once
 * it has travelled 6 px (a plain press drags nothing), the body then shows the
 * grabbing cursor and selects no text until the gesture ends, however it ends.
 */
export const DRAG_THRESHOLD_PX = 6;

export interface HandleDragCallbacks {
  /** Each move of the pointer once the drag has started. */
  onMove: (event: PointerEvent) => void;
  /** The release of the pointer after the drag started. */
  onDrop: (event: PointerEvent) => void;
  /** After every end: a drop, a plain press, a cancel or the returned function. */
  onEnd: () => void;
}

/** Follows the pointer pressed on `handle`; returns the function that ends the gesture (safe to call twice). */
export function followHandleDrag(
  handle: HTMLElement,
  down: { pointerId: number; clientX: number; clientY: number },
  callbacks: HandleDragCallbacks,
): () => void {
  let started = false;
  let ended = false;
  let bodyStyle: { cursor: string; userSelect: string } | null = null;

  const onMove = (move: PointerEvent) => {
    if (move.pointerId !== down.pointerId) return;
    if (!started) {
      if (Math.hypot(move.clientX - down.clientX, move.clientY - down.clientY) < DRAG_THRESHOLD_PX) return;
      started = true;
      bodyStyle = { cursor: document.body.style.cursor, userSelect: document.body.style.userSelect };
      document.body.style.cursor = "grabbing";
      document.body.style.userSelect = "none";
    }
    move.preventDefault();
    callbacks.onMove(move);
  };
  const onUp = (up: PointerEvent) => {
    if (up.pointerId !== down.pointerId) return;
    if (started) {
      up.preventDefault();
      callbacks.onDrop(up);
    }
    end();
  };
  const onCancel = (cancel: PointerEvent) => {
    if (cancel.pointerId === down.pointerId) end();
  };

  function end() {
    if (ended) return;
    ended = true;
    window.removeEventListener("pointermove", onMove);
    window.removeEventListener("pointerup", onUp);
    window.removeEventListener("pointercancel", onCancel);
    try {
      if (handle.hasPointerCapture(down.pointerId)) handle.releasePointerCapture(down.pointerId);
    } catch {
      // The handle may be gone with its card.
    }
    if (bodyStyle) {
      document.body.style.cursor = bodyStyle.cursor;
      document.body.style.userSelect = bodyStyle.userSelect;
    }
    callbacks.onEnd();
  }

  try {
    handle.setPointerCapture(down.pointerId);
  } catch {
    // Capture is a convenience: the window listeners follow the pointer anyway.
  }
  window.addEventListener("pointermove", onMove, { passive: false });
  window.addEventListener("pointerup", onUp, { passive: false });
  window.addEventListener("pointercancel", onCancel);
  return end;
}
