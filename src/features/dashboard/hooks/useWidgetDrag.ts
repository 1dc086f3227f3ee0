// Dragging a card by its handle onto another card's place, with pointer events:
// a drag begins after 6 px of movement, shows a floating preview and marks the
// card under the pointer; dropping hands the new order to `onMove`.
import { useCallback, useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from "react";
import { followHandleDrag } from "@/lib/handleDrag";
import { findDropTarget } from "../lib/findDropTarget";

export interface DragView {
  draggedId: string | null;
  dropTargetId: string | null;
  preview: { x: number; y: number } | null;
}

const IDLE: DragView = { draggedId: null, dropTargetId: null, preview: null };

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
  const endGesture = useRef<(() => void) | null>(null);

  useEffect(() => () => endGesture.current?.(), []);

  const onHandlePointerDown = useCallback(
    (widgetId: string, event: ReactPointerEvent<HTMLElement>) => {
      if (event.button !== 0 || disabled || endGesture.current) return;
      event.preventDefault();
      const end = followHandleDrag(event.currentTarget, event, {
        onMove: (move) => {
          const target = findDropTarget(move.clientX, move.clientY, latest.current.visibleIds);
          setView({ draggedId: widgetId, dropTargetId: target, preview: { x: move.clientX, y: move.clientY } });
        },
        onDrop: (up) => {
          const target = findDropTarget(up.clientX, up.clientY, latest.current.visibleIds);
          if (target && target !== widgetId) latest.current.onDrop(widgetId, target);
        },
        onEnd: () => {
          endGesture.current = null;
          setView(IDLE);
        },
      });
      endGesture.current = end;
    },
    [disabled],
  );

  return { ...view, onHandlePointerDown };
}
