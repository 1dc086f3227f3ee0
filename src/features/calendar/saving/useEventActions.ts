/**
 * The calendar page's writes of events: saving the editor (then the external
 * copy), deleting a series with its external copy, and the undo that brings
 * the event and its copy back.
 */
import { useRef, useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { useUndo } from "@/lib/undo";
import {
  type CalendarEvent,
  type CalendarEventExport,
  type CalendarEventInput,
  createCalendarEvent,
  currentCalendarExport,
  deleteCalendarEvent,
  updateCalendarEvent,
} from "@/records/calendar";
import type { Business } from "@/records/businesses";
import { defaultDestinationId } from "../connection/defaultDestination";
import type { CalendarSync } from "../connection/useCalendarSyncState";
import { failureWords } from "../connection/failureWords";
import { isPositiveId, normalizeEventBusiness } from "../lib/calendarFilters";
import { invalidateCalendarQueries } from "../lib/invalidateCalendarQueries";
import type { CalendarPanelState } from "../lib/panelState";
import { deleteExternalEvent, isCalendarSyncSupported, parseCleanupMarker } from "../sync/calendarSynchronization";
import { exportSavedEvent, restoreEventExport, type ExportContext } from "./eventExport";
import { BUSINESS_CONTEXT_MESSAGE, PANEL_UNAVAILABLE_MESSAGE, calendarSaveErrorMessage } from "./saveMessages";

export const DELETED_MESSAGE = "Calendar event deleted.";
export const PROVIDER_UNAVAILABLE_MESSAGE =
  "This event is linked through Calendar Synchronization, but its provider is unavailable. The VELMORA event was not deleted.";
export const LINKED_NOT_DELETED_MESSAGE = "The linked calendar event could not be deleted. The VELMORA event was not deleted.";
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
  const { registerUndo } = useUndo();
  const [isSaving, setSaving] = useState(false);
  const [isDeleting, setDeleting] = useState(false);
  const latest = useRef(input);
  latest.current = input;

  const refresh = () => invalidateCalendarQueries(queryClient);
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

  async function savePanelEvent(body: CalendarEventInput) {
    const { panel, panelEvent, defaultBusinessId, setSaveError, closePanel, showSaved } = latest.current;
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
    let saved: CalendarEvent;
    setSaving(true);
    try {
      saved = panel.mode === "edit" ? await updateCalendarEvent(panel.eventId, settled) : await createCalendarEvent(settled);
    } catch (failure) {
      setSaveError(calendarSaveErrorMessage(failure));
      return;
    } finally {
      setSaving(false);
    }
    setSaveError(null);
    closePanel();
    showSaved(saved, panel.mode === "create");
    await refresh();
    // Runs on its own: its outcome shows in the warning and the refreshed records.
    void exportSavedEvent(saved, before, exportContext());
  }

  async function undoDelete(event: CalendarEvent, deletedExport: CalendarEventExport | null) {
    const { defaultBusinessId, setWarning } = latest.current;
    const businessId = isPositiveId(event.business_id) ? event.business_id : defaultBusinessId;
    const body = normalizeEventBusiness(recreationBody(event, businessId), defaultBusinessId);
    if (!body) return;
    try {
      const recreated = await createCalendarEvent(body);
      if (deletedExport) await restoreEventExport(recreated, deletedExport, exportContext());
    } catch (failure) {
      setWarning(failureWords(failure, NOT_RESTORED_MESSAGE));
    }
    await refresh();
  }

  async function deletePanelEvent(event: CalendarEvent) {
    const { setSaveError, setWarning, closePanel } = latest.current;
    setDeleting(true);
    try {
      const linked = currentCalendarExport(event);
      if (linked?.external_event_id) {
        if (!isCalendarSyncSupported()) throw new Error(PROVIDER_UNAVAILABLE_MESSAGE);
        for (const id of [...parseCleanupMarker(linked.last_error), linked.external_event_id]) {
          const answer = await deleteExternalEvent(id);
          if (!answer.deleted && !answer.missing) throw new Error(LINKED_NOT_DELETED_MESSAGE);
        }
      }
      await deleteCalendarEvent(event.id);
      setSaveError(null);
      closePanel();
      registerUndo({ message: DELETED_MESSAGE, onUndo: () => undoDelete(event, linked) });
      await refresh();
    } catch (failure) {
      const message = failureWords(failure, LINKED_NOT_DELETED_MESSAGE);
      setSaveError(message);
      setWarning(message);
    } finally {
      setDeleting(false);
    }
  }

  return { savePanelEvent, deletePanelEvent, isSaving, isDeleting };
}
