/**
 * The page's event writes that dragging and the lock buttons start: moving or
 * resizing an event (a series after its confirmation) together with its
 * external copy, and locking or unlocking an event.
 */
import { useRef, useState } from "react";
import { type CalendarEvent } from "@/records/calendar";
import { calendarEventWrites } from "@/records/calendar/calendarEventWrites";
import { useResourceWrite } from "@/records/resourceWrite";
import { linkedEventMove } from "./linkedEventMove";
import type { CalendarSync } from "../connection/useCalendarSyncState";
import type { EventDropTarget } from "./movedEvent";

export interface PendingSeriesMove {
  event: CalendarEvent;
  target: EventDropTarget;
}

export interface EventMoveInput {
  /** The first listed business, for events without one of their own. */
  firstBusinessId: number | null;
  sync: CalendarSync;
  setSaveError(text: string | null): void;
  setWarning(text: string | null): void;
  /** After a successful move: select and show the saved start date. */
  showMoved(saved: CalendarEvent): void;
}

export function useEventMove(input: EventMoveInput) {
  const latest = useRef(input);
  latest.current = input;
  const [pendingSeries, setPendingSeries] = useState<PendingSeriesMove | null>(null);

  const move = useResourceWrite(linkedEventMove, {
    onSuccess: (saved) => {
      latest.current.setWarning(null);
      latest.current.showMoved(saved);
    },
    onFailure: (text) => {
      latest.current.setSaveError(text);
      latest.current.setWarning(text);
    },
  });
  const lock = useResourceWrite(calendarEventWrites.toggleLock, {
    onFailure: (text) => latest.current.setWarning(text),
  });
  // A second press before the first one's state is drawn is refused at once.
  const lockRunning = useRef(false);

  const moveEvent = (dragged: CalendarEvent, target: EventDropTarget) => {
    const { firstBusinessId, sync } = latest.current;
    return move.run({ dragged, target, firstBusinessId, sync });
  };

  /** A drop: a series waits for its confirmation, anything else moves at once. */
  function dropEvent(dragged: CalendarEvent, target: EventDropTarget) {
    if (dragged.occurrence?.is_recurring) setPendingSeries({ event: dragged, target });
    else void moveEvent(dragged, target);
  }

  async function confirmSeriesMove() {
    if (!pendingSeries) return;
    await moveEvent(pendingSeries.event, pendingSeries.target);
    setPendingSeries(null);
  }

  async function toggleLock(event: CalendarEvent) {
    if (lockRunning.current) return;
    lockRunning.current = true;
    try {
      await lock.run(event);
    } finally {
      lockRunning.current = false;
    }
  }

  return {
    dropEvent,
    pendingSeries,
    isMoving: move.isPending,
    confirmSeriesMove,
    cancelSeriesMove: () => setPendingSeries(null),
    lock: { toggle: (event: CalendarEvent) => void toggleLock(event), busy: lock.isPending },
  };
}
