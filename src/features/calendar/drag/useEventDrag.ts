/**
 * The pointer protocol of event chips and cards: a press on a handle or a chip
 * body, a drag past the threshold that follows the date under the pointer, and
 * a release that hands the target to the page. Window listeners exist only
 * while a press is held; a cancelled pointer, Escape or leaving the window ends
 * the drag without a change.
 */
import { useCallback, useEffect, useRef, useState } from "react";
import type { CalendarEvent } from "../api/calendarRecords";
import { dropTargetKey } from "../lib/calendarLayout";
import type { EventPointerStart } from "../components/CalendarEventChips";
import { hitTestCalendarTarget } from "./dropTarget";
import { hasMovedEnough } from "./dragThreshold";
import type { EventDropTarget } from "./movedEvent";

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
  const [drag, setDrag] = useState<EventDragState | null>(null);
  const [draggedEvent, setDraggedEvent] = useState<CalendarEvent | null>(null);
  const [dropKey, setDropKey] = useState<string | null>(null);
  const moved = useRef(false);
  const dragRef = useRef<EventDragState | null>(null);
  const latest = useRef({ lockBusy, onDrop });
  latest.current = { lockBusy, onDrop };

  const end = useCallback(() => {
    moved.current = false;
    dragRef.current = null;
    setDrag(null);
    setDraggedEvent(null);
    setDropKey(null);
  }, []);

  const start: EventPointerStart = useCallback((event, pointer, resize) => {
    if (event.is_schedule_locked || event.is_completed || latest.current.lockBusy) return;
    const state = { event, startX: pointer.clientX, startY: pointer.clientY, resize };
    dragRef.current = state;
    moved.current = false;
    setDrag(state);
  }, []);

  const active = drag !== null;
  useEffect(() => {
    if (!active) return;
    const move = (pointer: PointerEvent) => {
      const state = dragRef.current;
      if (!state) return;
      if (!moved.current && !hasMovedEnough(state.startX, state.startY, pointer.clientX, pointer.clientY)) return;
      moved.current = true;
      setDraggedEvent(state.event);
      const target = hitTestCalendarTarget(pointer.clientX, pointer.clientY);
      setDropKey(target ? dropTargetKey(target) : null);
    };
    const up = (pointer: PointerEvent) => {
      const state = dragRef.current;
      const target = hitTestCalendarTarget(pointer.clientX, pointer.clientY);
      const wasMoved = moved.current;
      end();
      if (state && wasMoved && target) latest.current.onDrop(state.event, { ...target, resize: state.resize });
    };
    const key = (press: KeyboardEvent) => {
      if (press.key === "Escape") end();
    };
    window.addEventListener("pointermove", move);
    window.addEventListener("pointerup", up);
    window.addEventListener("pointercancel", end);
    window.addEventListener("keydown", key);
    window.addEventListener("blur", end);
    return () => {
      window.removeEventListener("pointermove", move);
      window.removeEventListener("pointerup", up);
      window.removeEventListener("pointercancel", end);
      window.removeEventListener("keydown", key);
      window.removeEventListener("blur", end);
    };
  }, [active, end]);

  return { draggedEvent, dropKey, start, isDragging: active };
}
