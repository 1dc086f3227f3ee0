/**
 * The pointer protocol of event chips and cards: a press on a handle or a chip
 * body, a drag past the threshold that follows the date under the pointer, and
 * a release that hands the target to the page. Window listeners exist only
 * while a press is held; a cancelled pointer, Escape or leaving the window ends
 * the drag without a change.
 */
import { useCallback, useRef, useState } from "react";
import { flushSync } from "react-dom";
import type { CalendarEvent } from "@/records/calendar";
import { dropTargetKey } from "../lib/calendarLayout";
import type { EventPointerStart } from "../components/CalendarEventChips";
import { hitTestCalendarTarget } from "./dropTarget";
import { hasMovedEnough } from "./dragThreshold";
import { setDropTarget, type DropTargetStore } from "./dropTargetStore";
import type { EventDropTarget } from "./movedEvent";
import { useDragSession } from "./useDragSession";

export interface EventDragState {
  event: CalendarEvent;
  startX: number;
  startY: number;
  resize: boolean;
}

export interface EventDragOptions {
  /** A lock change is running: no drag starts. */
  lockBusy: boolean;
  /** Where the target under the pointer is kept while the drag moves. */
  dropTargets: DropTargetStore;
  /** A moved drag was released over a target. */
  onDrop(event: CalendarEvent, target: EventDropTarget): void;
}

export function useEventDrag({ lockBusy, dropTargets, onDrop }: EventDragOptions) {
  const [draggedEvent, setDraggedEvent] = useState<CalendarEvent | null>(null);
  const latest = useRef({ lockBusy, onDrop });
  latest.current = { lockBusy, onDrop };

  const session = useDragSession<EventDragState>({
    pointermove(pointer) {
      const state = session.dragRef.current;
      if (!state) return;
      if (!session.moved.current) {
        if (!hasMovedEnough(state.startX, state.startY, pointer.clientX, pointer.clientY)) return;
        session.moved.current = true;
        // The page draws the drag before the target is highlighted, so the highlighted cell shows its label at once.
        flushSync(() => setDraggedEvent(state.event));
      }
      // Later moves change the drop target alone, which only the cells it enters and leaves draw.
      const target = hitTestCalendarTarget(pointer.clientX, pointer.clientY);
      setDropTarget(dropTargets, "event", target ? dropTargetKey(target) : null);
    },
    pointerup(pointer) {
      const state = session.dragRef.current;
      const target = hitTestCalendarTarget(pointer.clientX, pointer.clientY);
      const wasMoved = session.moved.current;
      end();
      if (state && wasMoved && target) latest.current.onDrop(state.event, { ...target, resize: state.resize });
    },
    pointercancel: () => end(),
    keydown(press) {
      if (press.key === "Escape") end();
    },
    blur: () => end(),
  });
  const { begin, clear } = session;

  const end = useCallback(() => {
    clear();
    setDraggedEvent(null);
    setDropTarget(dropTargets, "event", null);
  }, [clear, dropTargets]);

  const start: EventPointerStart = useCallback(
    (event, pointer, resize) => {
      if (event.is_schedule_locked || event.is_completed || latest.current.lockBusy) return;
      begin({ event, startX: pointer.clientX, startY: pointer.clientY, resize });
    },
    [begin],
  );

  return { draggedEvent, start, isDragging: session.drag !== null };
}
