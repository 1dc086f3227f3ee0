/**
 * The pointer protocol of event chips and cards: a press on a handle or a chip
 * body, a drag past the threshold that follows the date under the pointer, and
 * a release that hands the target to the page. A cancelled pointer, Escape,
 * the handle losing its capture or leaving the window ends the drag without a
 * change.
 */
import { useCallback, useRef, useState } from "react";
import { flushSync } from "react-dom";
import { usePointerDrag } from "@/lib/usePointerDrag";
import type { CalendarEvent } from "@/records/calendar";
import { dropTargetKey } from "../lib/calendarLayout";
import type { EventPointerStart } from "./pointerStarts";
import { hitTestCalendarTarget } from "./dropTarget";
import { DRAG_THRESHOLD_PX, heldCapture } from "./dragThreshold";
import { setDropTarget, type DropTargetStore } from "./dropTargetStore";
import type { EventDropTarget } from "./movedEvent";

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
  const pointerDrag = usePointerDrag();

  const start: EventPointerStart = useCallback(
    (event, pointer, resize) => {
      if (event.is_schedule_locked || event.is_completed || latest.current.lockBusy) return;
      pointerDrag.start(pointer, {
        threshold: DRAG_THRESHOLD_PX,
        capture: heldCapture(pointer),
        cancelOnBlur: true,
        // The page draws the drag before the target is highlighted, so the highlighted cell shows its label at once.
        onStart: () => flushSync(() => setDraggedEvent(event)),
        // Later moves change the drop target alone, which only the cells it enters and leaves draw.
        onMove(point) {
          const target = hitTestCalendarTarget(point.clientX, point.clientY);
          setDropTarget(dropTargets, "event", target ? dropTargetKey(target) : null);
        },
        onDrop(point) {
          const target = hitTestCalendarTarget(point.clientX, point.clientY);
          if (target) latest.current.onDrop(event, { ...target, resize });
        },
        onEnd() {
          setDraggedEvent(null);
          setDropTarget(dropTargets, "event", null);
        },
      });
    },
    [dropTargets, pointerDrag],
  );

  return { draggedEvent, start };
}
