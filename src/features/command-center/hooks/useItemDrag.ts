/**
 * Dragging a card by its handle in a single workspace: the drag follows the
 * pointer with the hit test and hands the drop target to `onDrop`. The
 * rendered drag state lives in a small store of its own, so a pointer move
 * redraws only the floating preview and the section cards whose highlight
 * changes.
 */
import { createContext, useCallback, useContext, useRef, useState, type PointerEvent as ReactPointerEvent } from "react";
import { createStore, useStore, type StoreApi } from "zustand";
import { isPrimaryButtonPress } from "@/lib/pointerDrag";
import { usePointerDrag } from "@/lib/usePointerDrag";
import type { DraggedItem, DropTarget } from "../lib/dragOrdering";
import { findCommandCenterDropTarget } from "../lib/findDropTarget";

export interface DragView {
  /** Set once the drag has started. */
  dragged: DraggedItem | null;
  pointer: { x: number; y: number } | null;
  target: DropTarget | null;
}

const IDLE: DragView = { dragged: null, pointer: null, target: null };

/** A press becomes a drag once the pointer has travelled this far (px, straight line). */
const DRAG_THRESHOLD_PX = 6;

export const DragStoreContext = createContext<StoreApi<DragView> | null>(null);

const idleStore = createStore<DragView>(() => IDLE);

/** A piece of the page's drag state; idle outside a page that drags. */
export function useDragView<T>(select: (view: DragView) => T): T {
  return useStore(useContext(DragStoreContext) ?? idleStore, select);
}

export type StartDrag = (item: DraggedItem, event: ReactPointerEvent<HTMLElement>) => void;

export function useItemDrag({
  enabled,
  onDrop,
}: {
  enabled: boolean;
  onDrop: (dragged: DraggedItem, target: DropTarget) => void;
}) {
  const [store] = useState(() => createStore<DragView>(() => IDLE));
  // One drag at a time, ended when the page goes away.
  const pointerDrag = usePointerDrag();
  const latestDrop = useRef(onDrop);
  latestDrop.current = onDrop;

  const startDrag: StartDrag = useCallback(
    (item, event) => {
      if (!isPrimaryButtonPress(event) || !enabled) return;
      event.preventDefault();
      // A new press replaces the gesture under way.
      pointerDrag.start(event, {
        threshold: DRAG_THRESHOLD_PX,
        capture: event.currentTarget,
        grabbingCursor: true,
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
        onEnd: () => store.setState(IDLE, true),
      });
    },
    [enabled, store, pointerDrag],
  );

  return { store, startDrag };
}
