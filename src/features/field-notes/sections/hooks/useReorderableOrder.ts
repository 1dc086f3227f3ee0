import { useCallback, useEffect, useMemo, useRef, useState, type PointerEvent } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { isPrimaryButtonPress } from "@/lib/pointerDrag";
import { usePointerDrag } from "@/lib/usePointerDrag";
import { PROJECT_DATA_KEYS } from "@/records/projects/projectWrites";
import { refreshReads, useResourceWrite, type WriteOptions } from "@/records/resourceWrite";

export interface OrderEntry {
  id: number;
  position: number;
}

/** The stored order a write answers (the records in it), or nothing when the order sent is the one stored. */
export type StoredOrder = readonly { id: number }[] | void;

/** How one list stores its order: the write, and its input for the ids in their new order. */
export interface OrderWrite<Input, Answer extends StoredOrder> {
  write: WriteOptions<Input, Answer>;
  input: (ids: number[]) => Input;
}

/** Every move of a pressed handle moves the entry: there is no threshold. */
const DRAG_THRESHOLD_PX = 0;
/** Distance from the window's edge within which a drag scrolls it, and the step of each scroll. */
const AUTO_SCROLL_EDGE = 72;
const AUTO_SCROLL_STEP = 16;

/** Ids sorted by position, ties by id: the order the service lists them in. */
export function sortedIds(entries: readonly OrderEntry[]): number[] {
  return [...entries].sort((left, right) => left.position - right.position || left.id - right.id).map((entry) => entry.id);
}

/**
 * The displayed order of one reorderable list: moves show at once, saves run one
 * after another, only the newest save's answer or failure changes the order, and
 * the service's order is adopted only while nothing is saving or being dragged.
 */
export function useReorderableOrder<Input, Answer extends StoredOrder>(
  entries: readonly OrderEntry[],
  order: OrderWrite<Input, Answer>,
) {
  const queryClient = useQueryClient();
  const { run } = useResourceWrite(order.write);
  const serverIds = useMemo(() => sortedIds(entries), [entries]);
  const serverKey = serverIds.join(",");
  const [displayed, setDisplayedState] = useState<number[]>(serverIds);
  const working = useRef(displayed);
  const latestServer = useRef(serverIds);
  // Saves wait their turn in a chain, so those queued behind the one running are no write's state yet.
  const [pending, setPending] = useState(0);
  const [lastError, setLastError] = useState<string | null>(null);
  // The dragged entry and the order the gesture began with (the order its rows keep in the document).
  const [dragged, setDragged] = useState<{ itemId: number; originalIds: number[] } | null>(null);
  const gesture = usePointerDrag();
  const chain = useRef<Promise<void>>(Promise.resolve());
  const sequence = useRef(0);
  const elements = useRef(new Map<number, HTMLElement>());
  const latestOrder = useRef(order);
  latestOrder.current = order;

  const setDisplayed = useCallback((ids: number[]) => {
    working.current = ids;
    setDisplayedState(ids);
  }, []);

  useEffect(() => {
    latestServer.current = serverIds;
    if (pending === 0 && !gesture.isActive()) setDisplayed(serverIds);
    // eslint-disable-next-line react-hooks/exhaustive-deps -- serverKey stands for serverIds: the same ids anew are no change
  }, [serverKey, pending, setDisplayed]);

  const save = useCallback(
    (ids: number[]) => {
      sequence.current += 1;
      const mine = sequence.current;
      setPending((count) => count + 1);
      setLastError(null);
      const input = latestOrder.current.input(ids);
      chain.current = chain.current.then(async () => {
        const outcome = await run(input);
        if (mine === sequence.current) {
          if (outcome.ok) setDisplayed(outcome.value ? outcome.value.map((record) => record.id) : ids);
          else setDisplayed(latestServer.current);
          setLastError(outcome.ok ? null : outcome.error);
        }
        // A refused order is read again too: the lists may have changed meanwhile.
        if (!outcome.ok) {
          await refreshReads(queryClient, PROJECT_DATA_KEYS).catch(() => {
            // The lists refresh again with the next write or visit.
          });
        }
        setPending((count) => Math.max(0, count - 1));
      });
    },
    [queryClient, run, setDisplayed],
  );

  /** Puts the entry at the index (clamped); false when nothing changed. */
  const moveTo = useCallback(
    (itemId: number, targetIndex: number, saveNow: boolean): boolean => {
      const current = working.current;
      const from = current.indexOf(itemId);
      const to = Math.min(Math.max(targetIndex, 0), current.length - 1);
      if (from < 0 || from === to) return false;
      const next = current.filter((id) => id !== itemId);
      next.splice(to, 0, itemId);
      setDisplayed(next);
      if (saveNow) save(next);
      return true;
    },
    [save, setDisplayed],
  );

  const moveBy = useCallback(
    (itemId: number, delta: number) => moveTo(itemId, working.current.indexOf(itemId) + delta, true),
    [moveTo],
  );

  /**
   * The first entry whose vertical middle lies below the pointer, else the last.
   * A long list renders only the entries near the window: the ones not rendered
   * lie between the rendered neighbours around them, so a pointer in such a gap
   * goes to the gap's near end, and one below every rendered entry goes just
   * after the last of them.
   */
  const targetIndexAt = useCallback((clientY: number) => {
    const ids = working.current;
    let previous: { index: number; bottom: number } | null = null;
    for (let index = 0; index < ids.length; index += 1) {
      const element = elements.current.get(ids[index]);
      if (!element) continue;
      const box = element.getBoundingClientRect();
      if (clientY < box.top + box.height / 2) {
        if (previous === null || index === previous.index + 1) return index;
        return clientY - previous.bottom < box.top - clientY ? previous.index + 1 : index;
      }
      previous = { index, bottom: box.bottom };
    }
    return previous === null ? ids.length - 1 : Math.min(previous.index + 1, ids.length - 1);
  }, []);

  const dragHandlePropsFor = useCallback(
    (itemId: number) => ({
      style: { touchAction: "none" } as const,
      onPointerDown(event: PointerEvent<HTMLElement>) {
        if (!isPrimaryButtonPress(event)) return;
        event.preventDefault();
        // A new press replaces a gesture under way, which puts its order back first.
        gesture.cancel();
        const originalIds = working.current;
        let changed = false;
        gesture.start(event, {
          threshold: DRAG_THRESHOLD_PX,
          capture: event.currentTarget,
          // Losing the capture ends the gesture as a release does, keeping the new order.
          lostCapture: "drop",
          onMove(point) {
            if (moveTo(itemId, targetIndexAt(point.clientY), false)) changed = true;
            if (point.clientY < AUTO_SCROLL_EDGE) window.scrollBy({ top: -AUTO_SCROLL_STEP, behavior: "instant" });
            else if (point.clientY > window.innerHeight - AUTO_SCROLL_EDGE)
              window.scrollBy({ top: AUTO_SCROLL_STEP, behavior: "instant" });
          },
          onEnd(outcome) {
            setDragged(null);
            if (outcome === "cancel") setDisplayed(originalIds);
            else if (changed) save(working.current);
          },
        });
        setDragged({ itemId, originalIds });
      },
    }),
    [gesture, moveTo, save, setDisplayed, targetIndexAt],
  );

  const register = useCallback((itemId: number, element: HTMLElement | null) => {
    if (element) elements.current.set(itemId, element);
    else elements.current.delete(itemId);
  }, []);

  return {
    displayed,
    pending,
    lastError,
    draggingId: dragged?.itemId ?? null,
    /** The order the rows keep in the document during a drag, or null. */
    dragOriginIds: dragged?.originalIds ?? null,
    moveBy,
    dragHandlePropsFor,
    register,
  };
}
