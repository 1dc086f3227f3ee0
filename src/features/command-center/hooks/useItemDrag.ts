/**
 * Dragging a card by its handle in a single workspace, with pointer events on
 * the window: the drag starts after 6 px of travel, follows the pointer with
 * the hit test and hands the drop target to `onDrop`. The rendered drag state
 * lives in a small store of its own, so a pointer move redraws only the
 * floating preview and the section cards whose highlight changes.
 */
import { createContext, useCallback, useContext, useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from "react";
import { createStore, useStore, type StoreApi } from "zustand";
import type { DraggedItem, DropTarget } from "../lib/dragOrdering";
import { findCommandCenterDropTarget } from "../lib/findDropTarget";

const DRAG_THRESHOLD_PX = 6;

export interface DragView {
  /** Set once the drag has started. */
  dragged: DraggedItem | null;
  pointer: { x: number; y: number } | null;
  target: DropTarget | null;
}

const IDLE: DragView = { dragged: null, pointer: null, target: null };

interface Gesture {
  pointerId: number;
  handle: HTMLElement;
  startX: number;
  startY: number;
  item: DraggedItem;
  started: boolean;
  bodyStyle: { cursor: string; userSelect: string } | null;
}

export const DragStoreContext = createContext<StoreApi<DragView> | null>(null);

const idleStore = createStore<DragView>(() => IDLE);

/** A piece of the page's drag state; idle outside a page that drags. */
export function useDragView<T>(select: (view: DragView) => T): T {
  return useStore(useContext(DragStoreContext) ?? idleStore, select);
}

export type StartDrag = (item: DraggedItem, event: ReactPointerEvent<HTMLElement>) => void;

export function useItemDrag({ enabled, onDrop }: { enabled: boolean; onDrop: (dragged: DraggedItem, target: DropTarget) => void }) {
  const [store] = useState(() => createStore<DragView>(() => IDLE));
  const gesture = useRef<Gesture | null>(null);
  const detach = useRef<(() => void) | null>(null);
  const latestDrop = useRef(onDrop);
  latestDrop.current = onDrop;

  const endGesture = useCallback(() => {
    const current = gesture.current;
    gesture.current = null;
    detach.current?.();
    detach.current = null;
    if (current) {
      try {
        if (current.handle.hasPointerCapture(current.pointerId)) current.handle.releasePointerCapture(current.pointerId);
      } catch {
        // The handle may be gone with its card.
      }
      if (current.bodyStyle) {
        document.body.style.cursor = current.bodyStyle.cursor;
        document.body.style.userSelect = current.bodyStyle.userSelect;
      }
    }
    store.setState(IDLE, true);
  }, [store]);

  // Leaving the page ends a drag and gives the body its styles back.
  useEffect(() => endGesture, [endGesture]);

  const startDrag: StartDrag = useCallback(
    (item, event) => {
      if (event.button !== 0 || !enabled) return;
      event.preventDefault();
      endGesture();
      const handle = event.currentTarget;
      gesture.current = { pointerId: event.pointerId, handle, startX: event.clientX, startY: event.clientY, item, started: false, bodyStyle: null };
      try {
        handle.setPointerCapture(event.pointerId);
      } catch {
        // Capture is a convenience: the window listeners follow the pointer anyway.
      }

      const onMove = (move: PointerEvent) => {
        const current = gesture.current;
        if (!current || move.pointerId !== current.pointerId) return;
        if (!current.started) {
          if (Math.hypot(move.clientX - current.startX, move.clientY - current.startY) < DRAG_THRESHOLD_PX) return;
          current.started = true;
          current.bodyStyle = { cursor: document.body.style.cursor, userSelect: document.body.style.userSelect };
          document.body.style.cursor = "grabbing";
          document.body.style.userSelect = "none";
        }
        move.preventDefault();
        store.setState({
          dragged: current.item,
          pointer: { x: move.clientX, y: move.clientY },
          target: findCommandCenterDropTarget(move.clientX, move.clientY, current.item.itemId),
        });
      };
      const onUp = (up: PointerEvent) => {
        const current = gesture.current;
        if (!current || up.pointerId !== current.pointerId) return;
        if (current.started) {
          up.preventDefault();
          const target = findCommandCenterDropTarget(up.clientX, up.clientY, current.item.itemId);
          if (target) latestDrop.current(current.item, target);
        }
        endGesture();
      };
      const onCancel = (cancel: PointerEvent) => {
        if (gesture.current && cancel.pointerId === gesture.current.pointerId) endGesture();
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
    [enabled, endGesture, store],
  );

  return { store, startDrag };
}
