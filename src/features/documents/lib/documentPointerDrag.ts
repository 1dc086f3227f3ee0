// Dragging a document's move handle with any pointer (touch, pen or mouse):
// one drag at a time, and a target only while the pointer is 5 px or more from
// where it went down. Escape, a cancelled pointer, lost capture and the window
// losing focus end a drag without a move; every end clears the highlight.
import { startPointerDrag, type DragPoint, type PointerDrag, type PointerPress } from "@/lib/pointerDrag";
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

type DocumentPress = PointerPress & Pick<PointerEvent, "isPrimary" | "preventDefault"> & { currentTarget: EventTarget | null };

export function createDocumentPointerDrag(options: PointerDragOptions) {
  let drag: PointerDrag | null = null;
  const elementAt = options.elementAt ?? ((x: number, y: number) => document.elementFromPoint(x, y));

  const targetUnder = (point: DragPoint) =>
    resolveDropTarget(
      elementAt(point.clientX, point.clientY)?.closest(`[${DROP_TARGET_ATTRIBUTE}]`)?.getAttribute(DROP_TARGET_ATTRIBUTE),
      options.folderIds(),
    );

  return {
    get active() {
      return drag !== null;
    },
    start(documentId: number, event: DocumentPress) {
      if (options.isDisabled() || drag || !event.isPrimary) return;
      const from = { clientX: event.clientX, clientY: event.clientY };
      // Coming back within 5 px of the press shows and takes no target again.
      const targetAt = (point: DragPoint) =>
        Math.hypot(point.clientX - from.clientX, point.clientY - from.clientY) >= DRAG_THRESHOLD_PX
          ? targetUnder(point)
          : undefined;
      drag = startPointerDrag(event, {
        threshold: DRAG_THRESHOLD_PX,
        capture: event.currentTarget instanceof Element ? event.currentTarget : null,
        cancelOnBlur: true,
        onMove(point) {
          if (options.isDisabled()) drag?.cancel();
          else options.onTargetInView(targetAt(point));
        },
        onDrop(point) {
          const target = options.isDisabled() ? undefined : targetAt(point);
          if (target !== undefined) options.onMove(documentId, target);
        },
        onEnd() {
          drag = null;
          options.onTargetInView(undefined);
        },
      });
      if (drag) event.preventDefault();
    },
    /** Leaving the page: the drag is forgotten without a move. */
    forget() {
      drag?.cancel();
    },
  };
}
