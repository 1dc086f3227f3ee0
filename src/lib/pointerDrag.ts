/**
 * Dragging with a pointer, for every drag of the interface: a press with the
 * primary button, a movement threshold before the press becomes a drag (each
 * drag keeps its own distance), the moves, the drop where the pointer is
 * released, and the ways a drag ends without a drop: Escape, a cancelled
 * pointer, lost pointer capture and, for drags that ask for it, the window
 * losing focus. A press released before the threshold is a click, not a drag.
 *
 * The moves and the release are followed on the window, so they arrive also
 * when the pointer leaves the pressed element; other pointers are ignored.
 */

export interface DragPoint {
  clientX: number;
  clientY: number;
}

/** What a press hands over: a pointer-down event, native or React's. */
export interface PointerPress extends DragPoint {
  pointerId: number;
  button: number;
}

/** How a drag ended: released after the threshold, released before it, or ended without a drop. */
export type DragOutcome = "drop" | "click" | "cancel";

export interface PointerDragOptions {
  /** Straight-line distance in px from the press at which the press becomes a drag; 0 starts at the first move. */
  threshold: number;
  /**
   * The element that captures the pointer for the drag (or already holds its capture); the capture is
   * released when the drag ends, and losing it ends the drag as `lostCapture` says.
   */
  capture?: Element | null;
  /** Escape ends the drag without a drop (default true). */
  cancelOnEscape?: boolean;
  /** The window losing focus ends the drag without a drop (default false). */
  cancelOnBlur?: boolean;
  /** Losing the pointer capture ends the drag without a drop (default), or drops it where the pointer last was. */
  lostCapture?: "cancel" | "drop";
  /** While the drag runs the body shows the grabbing cursor and selects no text. */
  grabbingCursor?: boolean;
  /** The first move at or past the threshold, before its `onMove`. */
  onStart?(point: DragPoint): void;
  /** Each move once the drag has started. */
  onMove?(point: DragPoint): void;
  /** The release after the drag started, with the final position. */
  onDrop?(point: DragPoint): void;
  /** After every end, once the listeners, the capture and the body's styles are back (after `onDrop` for a drop). */
  onEnd?(outcome: DragOutcome): void;
}

export interface PointerDrag {
  /** Whether the pointer has reached the threshold. */
  readonly started: boolean;
  /** Ends the drag without a drop; does nothing once it has ended. */
  cancel(): void;
}

/** Only the primary button (the left button of a mouse, a touch, a pen's tip) drags. */
export function isPrimaryButtonPress(press: Pick<PointerPress, "button">): boolean {
  return press.button === 0;
}

/**
 * Follows the pointer of a press until the drag ends. Gives null, and follows
 * nothing, for a press with another button.
 */
export function startPointerDrag(press: PointerPress, options: PointerDragOptions): PointerDrag | null {
  if (!isPrimaryButtonPress(press)) return null;
  const { pointerId } = press;
  const { capture = null, cancelOnEscape = true, cancelOnBlur = false, lostCapture = "cancel" } = options;
  let started = false;
  let ended = false;
  let last: DragPoint = { clientX: press.clientX, clientY: press.clientY };
  let bodyStyle: { cursor: string; userSelect: string } | null = null;

  const ours = (event: PointerEvent) => event.pointerId === pointerId;
  const pointOf = (event: DragPoint): DragPoint => ({ clientX: event.clientX, clientY: event.clientY });

  function onPointerMove(event: PointerEvent) {
    if (!ours(event)) return;
    last = pointOf(event);
    if (!started) {
      if (Math.hypot(event.clientX - press.clientX, event.clientY - press.clientY) < options.threshold) return;
      started = true;
      if (options.grabbingCursor) {
        bodyStyle = { cursor: document.body.style.cursor, userSelect: document.body.style.userSelect };
        document.body.style.cursor = "grabbing";
        document.body.style.userSelect = "none";
      }
      options.onStart?.(last);
      if (ended) return;
    }
    event.preventDefault();
    options.onMove?.(last);
  }
  function onPointerUp(event: PointerEvent) {
    if (!ours(event)) return;
    if (started) event.preventDefault();
    end(started ? "drop" : "click", pointOf(event));
  }
  function onPointerCancel(event: PointerEvent) {
    if (ours(event)) end("cancel");
  }
  function onLostCapture(event: PointerEvent) {
    // A child losing the implicit capture of a touch, as the element takes it over, is not the drag's loss.
    if (!ours(event) || event.target !== capture) return;
    if (lostCapture === "drop") end(started ? "drop" : "click", last);
    else end("cancel");
  }
  function onKeyDown(event: KeyboardEvent) {
    if (event.key === "Escape") end("cancel");
  }
  const onBlur = () => end("cancel");

  const listeners: Array<[string, EventListener, AddEventListenerOptions?]> = [
    // Not passive: a move or release of a started drag cancels the browser's own action.
    ["pointermove", onPointerMove as EventListener, { passive: false }],
    ["pointerup", onPointerUp as EventListener, { passive: false }],
    ["pointercancel", onPointerCancel as EventListener],
  ];
  if (cancelOnEscape) listeners.push(["keydown", onKeyDown as EventListener]);
  if (cancelOnBlur) listeners.push(["blur", onBlur]);

  function end(outcome: DragOutcome, at?: DragPoint) {
    if (ended) return;
    ended = true;
    for (const [type, listener] of listeners) window.removeEventListener(type, listener);
    capture?.removeEventListener("lostpointercapture", onLostCapture as EventListener);
    try {
      if (capture?.hasPointerCapture?.(pointerId)) capture.releasePointerCapture(pointerId);
    } catch {
      // The element may be gone with its card.
    }
    if (bodyStyle) {
      document.body.style.cursor = bodyStyle.cursor;
      document.body.style.userSelect = bodyStyle.userSelect;
    }
    if (outcome === "drop") options.onDrop?.(at ?? last);
    options.onEnd?.(outcome);
  }

  try {
    capture?.setPointerCapture?.(pointerId);
  } catch {
    // Capture is a convenience: the window listeners follow the pointer anyway.
  }
  for (const [type, listener, listenerOptions] of listeners) window.addEventListener(type, listener, listenerOptions);
  capture?.addEventListener("lostpointercapture", onLostCapture as EventListener);

  return {
    get started() {
      return started;
    },
    cancel: () => end("cancel"),
  };
}
