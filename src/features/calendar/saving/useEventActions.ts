/**
 * The calendar page's writes of events from the editor: saving (then the
 * external copy, on its own), deleting a series with its external copy, and the
 * undo that brings the event and its copy back. Their failures go to the
 * page's save error (and a deletion's to the warning as well), as the checks
 * before a save do.
 */
import { useRef } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { errorText } from "@/lib/errorText";
import { type CalendarEvent, type CalendarEventExport, type CalendarEventInput, createCalendarEvent } from "@/records/calendar";
import { CALENDAR_WRITE_REFRESHES, calendarEventWrites } from "@/records/calendar/calendarEventWrites";
import type { Business } from "@/records/businesses";
import { refreshReads, useResourceWrite } from "@/records/resourceWrite";
import { linkedEventDelete } from "./linkedEventDelete";
import { defaultDestinationId } from "../connection/defaultDestination";
import type { CalendarSync } from "../connection/useCalendarSyncState";
import { isPositiveId, normalizeEventBusiness } from "../lib/calendarFilters";
import type { CalendarPanelState } from "../lib/panelState";
import { exportSavedEvent, restoreEventExport, type ExportContext } from "./eventExport";
import { BUSINESS_CONTEXT_MESSAGE, PANEL_UNAVAILABLE_MESSAGE } from "./saveMessages";

export const DELETED_MESSAGE = "Calendar event deleted.";
export const NOT_RESTORED_MESSAGE = "Calendar event could not be restored.";

export interface EventActionsInput {
  panel: CalendarPanelState | null;
  /** The event the open editor shows (edit: as read or listed). */
  panelEvent: CalendarEvent | undefined;
  defaultBusinessId: number | null;
  /** The user's businesses: a business's own calendar destination is its events' default one here. */
  businesses: readonly Business[];
  sync: CalendarSync;
  setSaveError(text: string | null): void;
  setWarning(text: string | null): void;
  closePanel(): void;
  /** After a successful save, before the export step: select and show the saved event. */
  showSaved(saved: CalendarEvent, created: boolean): void;
}

/** The fields of an event that make it again. */
function recreationBody(event: CalendarEvent, businessId: number | null): CalendarEventInput {
  const { category, project_id, title, event_type, start_date, end_date, all_day, start_time, end_time, timezone } = event;
  const { personal_color, recurrence_rule, notes, is_completed, reminder_minutes, reminder_time } = event;
  return {
    category,
    business_id: businessId,
    project_id,
    title,
    event_type,
    start_date,
    end_date,
    all_day,
    start_time,
    end_time,
    timezone,
    personal_color,
    recurrence_rule,
    notes,
    is_completed,
    reminder_minutes,
    reminder_time,
  } as CalendarEventInput;
}

export function useEventActions(input: EventActionsInput) {
  const queryClient = useQueryClient();
  const latest = useRef(input);
  latest.current = input;

  const refresh = () => refreshReads(queryClient, CALENDAR_WRITE_REFRESHES);
  const exportContext = (): ExportContext => {
    const { sync, setWarning, businesses } = latest.current;
    const businessCalendarId = (businessId: number | null) =>
      businesses.find((business) => business.id === businessId)?.apple_calendar_id ?? null;
    return {
      available: () => sync.read().available,
      enabled: () => sync.read().enabled,
      destinationId: () => sync.read().destinationId,
      deviceName: sync.deviceName,
      ensureCalendarReady: sync.ensureCalendarReady,
      lastReadinessMessage: sync.lastReadinessMessage,
      nothingToSyncTo: sync.nothingToSyncTo,
      defaultDestinationFor: (event) =>
        defaultDestinationId({
          deviceCalendarAvailable: sync.deviceCalendarAvailable,
          destinations: sync.read().destinations,
          businessCalendarId: businessCalendarId(event.business_id),
        }),
      chooseDestination: sync.chooseDestination,
      setWarning,
      setPanelMessage: sync.setMessage,
      setStatus: sync.setStatus,
      reloadConnections: sync.reloadConnections,
      refresh,
    };
  };

  /** Makes the deleted event again, with its external copy; a failure shows in the warning, as the undo bar is gone. */
  async function recreate(event: CalendarEvent, deletedExport: CalendarEventExport | null) {
    const { defaultBusinessId, setWarning } = latest.current;
    try {
      const businessId = isPositiveId(event.business_id) ? event.business_id : defaultBusinessId;
      const body = normalizeEventBusiness(recreationBody(event, businessId), defaultBusinessId);
      if (!body) throw new Error(NOT_RESTORED_MESSAGE);
      const recreated = await createCalendarEvent(body);
      if (deletedExport) await restoreEventExport(recreated, deletedExport, exportContext());
    } catch (failure) {
      setWarning(errorText(failure, NOT_RESTORED_MESSAGE));
    }
  }

  const save = useResourceWrite(calendarEventWrites.save, {
    onSuccess: (saved, { eventId }) => {
      const { closePanel, showSaved } = latest.current;
      closePanel();
      showSaved(saved, eventId === null);
    },
    onFailure: (text) => latest.current.setSaveError(text),
  });

  const remove = useResourceWrite(
    {
      ...linkedEventDelete,
      undo: (deletedExport, event) => ({ message: DELETED_MESSAGE, revert: () => recreate(event, deletedExport) }),
    },
    {
      onSuccess: () => {
        latest.current.setSaveError(null);
        latest.current.closePanel();
      },
      onFailure: (text) => {
        latest.current.setSaveError(text);
        latest.current.setWarning(text);
      },
    },
  );

  async function savePanelEvent(body: CalendarEventInput) {
    const { panel, panelEvent, defaultBusinessId, setSaveError } = latest.current;
    setSaveError(null);
    if (!panel) {
      setSaveError(PANEL_UNAVAILABLE_MESSAGE);
      return;
    }
    const settled = normalizeEventBusiness(body, defaultBusinessId);
    if (!settled) {
      setSaveError(BUSINESS_CONTEXT_MESSAGE);
      return;
    }
    const before = panel.mode === "edit" ? (panelEvent ?? null) : null;
    const saved = await save.run({ eventId: panel.mode === "edit" ? panel.eventId : null, body: settled });
    // Runs on its own: its outcome shows in the warning and the refreshed records.
    if (saved.ok) void exportSavedEvent(saved.value, before, exportContext());
  }

  return {
    savePanelEvent,
    deletePanelEvent: (event: CalendarEvent) => remove.run(event),
    isSaving: save.isPending,
    isDeleting: remove.isPending,
  };
}
