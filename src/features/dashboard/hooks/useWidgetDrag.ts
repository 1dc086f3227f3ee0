// Dragging a card by its handle onto another card's place, with pointer events:
// a drag begins after 6 px of movement, shows a floating preview and marks the
// card under the pointer; dropping hands the new order to `onMove`.
import { useCallback, useRef, useState, type PointerEvent as ReactPointerEvent } from "react";
import { isPrimaryButtonPress } from "@/lib/pointerDrag";
import { usePointerDrag } from "@/lib/usePointerDrag";
import { findDropTarget } from "../lib/findDropTarget";

export interface DragView {
  draggedId: string | null;
  dropTargetId: string | null;
  preview: { x: number; y: number } | null;
}

const IDLE: DragView = { draggedId: null, dropTargetId: null, preview: null };

/** A press becomes a drag once the pointer has travelled this far (px, straight line). */
const DRAG_THRESHOLD_PX = 6;

export function useWidgetDrag({
  visibleIds,
  disabled,
  onDrop,
}: {
  visibleIds: readonly string[];
  disabled: boolean;
  /** A completed drop of `draggedId` onto `targetId` (never the same card). */
  onDrop: (draggedId: string, targetId: string) => void;
}) {
  const [view, setView] = useState<DragView>(IDLE);
  const latest = useRef({ visibleIds, onDrop });
  latest.current = { visibleIds, onDrop };
  // Ended when the page goes away; a press while one runs is ignored.
  const pointerDrag = usePointerDrag();

  const onHandlePointerDown = useCallback(
    (widgetId: string, event: ReactPointerEvent<HTMLElement>) => {
      if (!isPrimaryButtonPress(event) || disabled || pointerDrag.isActive()) return;
      event.preventDefault();
      pointerDrag.start(event, {
        threshold: DRAG_THRESHOLD_PX,
        capture: event.currentTarget,
        grabbingCursor: true,
        onMove: (move) => {
          const target = findDropTarget(move.clientX, move.clientY, latest.current.visibleIds);
          setView({ draggedId: widgetId, dropTargetId: target, preview: { x: move.clientX, y: move.clientY } });
        },
        onDrop: (up) => {
          const target = findDropTarget(up.clientX, up.clientY, latest.current.visibleIds);
          if (target && target !== widgetId) latest.current.onDrop(widgetId, target);
        },
        onEnd: () => setView(IDLE),
      });
    },
    [disabled, pointerDrag],
  );

  return { ...view, onHandlePointerDown };
}
