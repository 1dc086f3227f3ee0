/**
 * The page's event writes that dragging and the lock buttons start: moving or
 * resizing an event (a series after its confirmation) together with its
 * external copy, and locking or unlocking an event.
 */
import { useRef, useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import {
  type CalendarEvent,
  currentCalendarExport,
  getCalendarEvent,
  updateCalendarEvent,
  upsertCalendarEventExport,
} from "@/records/calendar";
import type { CalendarSync } from "../connection/useCalendarSyncState";
import { failureWords } from "../connection/failureWords";
import { isPositiveId, normalizeEventBusiness } from "../lib/calendarFilters";
import { invalidateCalendarQueries } from "../lib/invalidateCalendarQueries";
import { BUSINESS_CONTEXT_MESSAGE } from "../saving/saveMessages";
import { isCalendarSyncSupported, updateExternalEvent } from "../sync/calendarSynchronization";
import { buildMovedEvent, type EventDropTarget, type MovedEventBody } from "./movedEvent";
import { saveMovedEvent } from "./saveMovedEvent";

export const MOVE_FALLBACK_MESSAGE = "Calendar event could not be moved.";
export const LOCK_FALLBACK_MESSAGE = "Event lock could not be changed.";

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
  const queryClient = useQueryClient();
  const latest = useRef(input);
  latest.current = input;
  const [pendingSeries, setPendingSeries] = useState<PendingSeriesMove | null>(null);
  const [isMoving, setMoving] = useState(false);
  const [lockBusy, setLockBusy] = useState(false);
  const lockRunning = useRef(false);

  const refresh = () => invalidateCalendarQueries(queryClient);

  async function moveEvent(dragged: CalendarEvent, target: EventDropTarget) {
    const { firstBusinessId, sync, setSaveError, setWarning, showMoved } = latest.current;
    setMoving(true);
    try {
      const stored = await getCalendarEvent(dragged.id);
      const body = buildMovedEvent(stored, target, dragged);
      const businessId = isPositiveId(body.business_id) ? body.business_id : firstBusinessId;
      const settled = normalizeEventBusiness({ ...body, business_id: businessId }, firstBusinessId);
      if (!settled) throw new Error(BUSINESS_CONTEXT_MESSAGE);
      const saved = await saveMovedEvent({
        source: stored,
        payload: { ...body, ...settled } as MovedEventBody,
        appleExport: currentCalendarExport(stored),
        fallbackDestinationCalendarId: sync.read().destinationId,
        apple: {
          isSupported: isCalendarSyncSupported,
          ensureReady: () => sync.ensureCalendarReady(true),
          updateExistingEvent: updateExternalEvent,
        },
        dependencies: {
          updateCalendarEvent: (eventId, changes) => updateCalendarEvent(eventId, changes),
          upsertCalendarEventExport,
          now: () => new Date().toISOString(),
        },
      });
      setWarning(null);
      showMoved(saved);
      await refresh();
    } catch (failure) {
      const message = failureWords(failure, MOVE_FALLBACK_MESSAGE);
      setSaveError(message);
      setWarning(message);
    } finally {
      setMoving(false);
    }
  }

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
    setLockBusy(true);
    try {
      await updateCalendarEvent(event.id, { is_schedule_locked: !event.is_schedule_locked });
      await refresh();
    } catch (failure) {
      latest.current.setWarning(failureWords(failure, LOCK_FALLBACK_MESSAGE));
    } finally {
      lockRunning.current = false;
      setLockBusy(false);
    }
  }

  return {
    dropEvent,
    pendingSeries,
    isMoving,
    confirmSeriesMove,
    cancelSeriesMove: () => setPendingSeries(null),
    lock: { toggle: (event: CalendarEvent) => void toggleLock(event), busy: lockBusy },
  };
}
