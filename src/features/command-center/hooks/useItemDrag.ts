/**
 * Dragging a card by its handle in a single workspace: the drag follows the
 * pointer with the hit test and hands the drop target to `onDrop`. The
 * rendered drag state lives in a small store of its own, so a pointer move
 * redraws only the floating preview and the section cards whose highlight
 * changes.
 */
import { createContext, useCallback, useContext, useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from "react";
import { createStore, useStore, type StoreApi } from "zustand";
import { followHandleDrag } from "@/lib/handleDrag";
import type { DraggedItem, DropTarget } from "../lib/dragOrdering";
import { findCommandCenterDropTarget } from "../lib/findDropTarget";

export interface DragView {
  /** Set once the drag has started. */
  dragged: DraggedItem | null;
  pointer: { x: number; y: number } | null;
  target: DropTarget | null;
}

const IDLE: DragView = { dragged: null, pointer: null, target: null };

export const DragStoreContext = createContext<StoreApi<DragView> | null>(null);

const idleStore = createStore<DragView>(() => IDLE);

/** A piece of the page's drag state; idle outside a page that drags. */
export function useDragView<T>(select: (view: DragView) => T): T {
  return useStore(useContext(DragStoreContext) ?? idleStore, select);
}

export type StartDrag = (item: DraggedItem, event: ReactPointerEvent<HTMLElement>) => void;

export function useItemDrag({ enabled, onDrop }: { enabled: boolean; onDrop: (dragged: DraggedItem, target: DropTarget) => void }) {
  const [store] = useState(() => createStore<DragView>(() => IDLE));
  const endGesture = useRef<(() => void) | null>(null);
  const latestDrop = useRef(onDrop);
  latestDrop.current = onDrop;

  // Leaving the page ends a drag and gives the body its styles back.
  useEffect(() => () => endGesture.current?.(), []);

  const startDrag: StartDrag = useCallback(
    (item, event) => {
      if (event.button !== 0 || !enabled) return;
      event.preventDefault();
      // A new press replaces the gesture under way.
      endGesture.current?.();
      const end = followHandleDrag(event.currentTarget, event, {
        onMove: (move) =>
          store.setState({
            dragged: item,
            pointer: { x: move.clientX, y: move.clientY },
            target: findCommandCenterDropTarget(move.clientX, move.clientY, item.itemId),
          }),
        onDrop: (up) => {
          const target = findCommandCenterDropTarget(up.clientX, up.clientY, item.itemId);
          if (target) latestDrop.current(item, target);
        },
        onEnd: () => {
          if (endGesture.current === end) endGesture.current = null;
          store.setState(IDLE, true);
        },
      });
      endGesture.current = end;
    },
    [enabled, store],
  );

  return { store, startDrag };
}
