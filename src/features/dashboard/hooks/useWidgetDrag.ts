// Dragging a card by its handle onto another card's place, with pointer events:
// a drag begins after 6 px of movement, shows a floating preview and marks the
// card under the pointer; dropping hands the new order to `onMove`.
import { useCallback, useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from "react";
import { findDropTarget } from "../lib/findDropTarget";

const DRAG_THRESHOLD_PX = 6;

interface DragSession {
  pointerId: number;
  handle: HTMLElement;
  startX: number;
  startY: number;
  widgetId: string;
  dragging: boolean;
  bodyStyle: { cursor: string; userSelect: string } | null;
}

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
  const session = useRef<DragSession | null>(null);
  const latest = useRef({ visibleIds, onDrop });
  latest.current = { visibleIds, onDrop };
  const detach = useRef<(() => void) | null>(null);

  const endDrag = useCallback(() => {
    const current = session.current;
    session.current = null;
    detach.current?.();
    detach.current = null;
    if (current) {
      try {
        if (current.handle.hasPointerCapture(current.pointerId)) current.handle.releasePointerCapture(current.pointerId);
      } catch {
        // The handle may already be gone.
      }
      if (current.bodyStyle) {
        document.body.style.cursor = current.bodyStyle.cursor;
        document.body.style.userSelect = current.bodyStyle.userSelect;
      }
    }
    setView(IDLE);
  }, []);

  useEffect(() => endDrag, [endDrag]);

  const onHandlePointerDown = useCallback(
    (widgetId: string, event: ReactPointerEvent<HTMLElement>) => {
      if (event.button !== 0 || disabled || session.current) return;
      event.preventDefault();
      const handle = event.currentTarget;
      session.current = {
        pointerId: event.pointerId,
        handle,
        startX: event.clientX,
        startY: event.clientY,
        widgetId,
        dragging: false,
        bodyStyle: null,
      };
      try {
        handle.setPointerCapture(event.pointerId);
      } catch {
        // Capture is a convenience: the window listeners follow the pointer anyway.
      }

      const onMove = (moveEvent: PointerEvent) => {
        const current = session.current;
        if (!current || moveEvent.pointerId !== current.pointerId) return;
        if (!current.dragging) {
          if (Math.hypot(moveEvent.clientX - current.startX, moveEvent.clientY - current.startY) < DRAG_THRESHOLD_PX) return;
          current.dragging = true;
          current.bodyStyle = { cursor: document.body.style.cursor, userSelect: document.body.style.userSelect };
          document.body.style.cursor = "grabbing";
          document.body.style.userSelect = "none";
        }
        moveEvent.preventDefault();
        const target = findDropTarget(moveEvent.clientX, moveEvent.clientY, latest.current.visibleIds);
        setView({ draggedId: current.widgetId, dropTargetId: target, preview: { x: moveEvent.clientX, y: moveEvent.clientY } });
      };
      const onUp = (upEvent: PointerEvent) => {
        const current = session.current;
        if (!current || upEvent.pointerId !== current.pointerId) return;
        if (current.dragging) {
          upEvent.preventDefault();
          const target = findDropTarget(upEvent.clientX, upEvent.clientY, latest.current.visibleIds);
          if (target && target !== current.widgetId) latest.current.onDrop(current.widgetId, target);
        }
        endDrag();
      };
      const onCancel = (cancelEvent: PointerEvent) => {
        if (session.current && cancelEvent.pointerId === session.current.pointerId) endDrag();
      };
      window.addEventListener("pointermove", onMove, { passive: false });
      window.addEventListener("pointerup", onUp, { passive: false });
      window.addEventListener("pointercancel", onCancel);
      detach.current = () => {
        window.removeEventListener("pointermove", onMove);
        window.removeEventListener("pointerup", onUp);
        window.removeEventListener("pointercancel", onCancel);
      };
    },
    [disabled, endDrag],
  );

  return { ...view, onHandlePointerDown };
}
