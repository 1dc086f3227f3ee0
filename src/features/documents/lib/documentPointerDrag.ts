// Dragging a document's move handle with any pointer (touch, pen or mouse):
// one drag at a time, a target only once the pointer is 5 px from where it
// went down, and every end of a drag clears the highlight and releases the
// pointer capture.
import type { OpenFolder } from "../api/documentsApi";
import { DROP_TARGET_ATTRIBUTE, resolveDropTarget } from "./dropTargets";

export const DRAG_THRESHOLD_PX = 5;

export interface PointerDragOptions {
  isDisabled: () => boolean;
  folderIds: () => readonly number[];
  /** The target under the pointer (null: out of any folder), or undefined for none. */
  onTargetInView: (target: OpenFolder | undefined) => void;
  onMove: (documentId: number, target: OpenFolder) => void;
  elementAt?: (x: number, y: number) => Element | null;
}

type PointerLike = Pick<PointerEvent, "pointerId" | "isPrimary" | "button" | "clientX" | "clientY" | "preventDefault"> & {
  currentTarget: EventTarget | null;
};

interface Drag {
  documentId: number;
  pointerId: number;
  startX: number;
  startY: number;
  element: Element | null;
}

export function createDocumentPointerDrag(options: PointerDragOptions) {
  let drag: Drag | null = null;
  const elementAt = options.elementAt ?? ((x: number, y: number) => document.elementFromPoint(x, y));

  const farEnough = (event: PointerLike, from: Drag) => Math.hypot(event.clientX - from.startX, event.clientY - from.startY) >= DRAG_THRESHOLD_PX;
  const targetUnder = (event: PointerLike) =>
    resolveDropTarget(elementAt(event.clientX, event.clientY)?.closest(`[${DROP_TARGET_ATTRIBUTE}]`)?.getAttribute(DROP_TARGET_ATTRIBUTE), options.folderIds());
  const ours = (event: PointerLike) => drag !== null && event.pointerId === drag.pointerId;

  function end() {
    if (!drag) return;
    const { element, pointerId } = drag;
    drag = null;
    options.onTargetInView(undefined);
    if (element?.hasPointerCapture?.(pointerId)) element.releasePointerCapture(pointerId);
  }

  return {
    get active() {
      return drag !== null;
    },
    start(documentId: number, event: PointerLike) {
      if (options.isDisabled() || drag || !event.isPrimary || event.button !== 0) return;
      event.preventDefault();
      const element = event.currentTarget instanceof Element ? event.currentTarget : null;
      element?.setPointerCapture?.(event.pointerId);
      drag = { documentId, pointerId: event.pointerId, startX: event.clientX, startY: event.clientY, element };
    },
    move(event: PointerLike) {
      if (!ours(event)) return;
      if (options.isDisabled()) return end();
      event.preventDefault();
      options.onTargetInView(farEnough(event, drag!) ? targetUnder(event) : undefined);
    },
    finish(event: PointerLike) {
      if (!ours(event)) return;
      event.preventDefault();
      const current = drag!;
      const target = !options.isDisabled() && farEnough(event, current) ? targetUnder(event) : undefined;
      end();
      if (target !== undefined) options.onMove(current.documentId, target);
    },
    cancel(event: PointerLike) {
      if (ours(event)) end();
    },
    /** Escape or the window losing focus: the drag is forgotten without a move. */
    forget: end,
  };
}
