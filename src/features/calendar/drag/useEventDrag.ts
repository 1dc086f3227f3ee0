/**
 * The pointer protocol of event chips and cards: a press on a handle or a chip
 * body, a drag past the threshold that follows the date under the pointer, and
 * a release that hands the target to the page. Window listeners exist only
 * while a press is held; a cancelled pointer, Escape or leaving the window ends
 * the drag without a change.
 */
import { useCallback, useRef, useState } from "react";
import type { CalendarEvent } from "../api/calendarRecords";
import { dropTargetKey } from "../lib/calendarLayout";
import type { EventPointerStart } from "../components/CalendarEventChips";
import { hitTestCalendarTarget } from "./dropTarget";
import { hasMovedEnough } from "./dragThreshold";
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
  /** A moved drag was released over a target. */
  onDrop(event: CalendarEvent, target: EventDropTarget): void;
}

export function useEventDrag({ lockBusy, onDrop }: EventDragOptions) {
  const [draggedEvent, setDraggedEvent] = useState<CalendarEvent | null>(null);
  const [dropKey, setDropKey] = useState<string | null>(null);
  const latest = useRef({ lockBusy, onDrop });
  latest.current = { lockBusy, onDrop };

  const session = useDragSession<EventDragState>({
    pointermove(pointer) {
      const state = session.dragRef.current;
      if (!state) return;
      if (!session.moved.current && !hasMovedEnough(state.startX, state.startY, pointer.clientX, pointer.clientY)) return;
      session.moved.current = true;
      setDraggedEvent(state.event);
      const target = hitTestCalendarTarget(pointer.clientX, pointer.clientY);
      setDropKey(target ? dropTargetKey(target) : null);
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
    setDropKey(null);
  }, [clear]);

  const start: EventPointerStart = useCallback(
    (event, pointer, resize) => {
      if (event.is_schedule_locked || event.is_completed || latest.current.lockBusy) return;
      begin({ event, startX: pointer.clientX, startY: pointer.clientY, resize });
    },
    [begin],
  );

  return { draggedEvent, dropKey, start, isDragging: session.drag !== null };
}
