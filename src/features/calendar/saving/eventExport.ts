/**
 * The external copy of a saved calendar event: brought in step after each
 * save, removed when synchronization is turned off, recreated after an undone
 * delete. External copies are written new first, and the export record lists
 * every external event still to be removed before any removal starts, so a
 * failure at any point leaves the next save able to finish the work.
 */
import {
  type CalendarEvent,
  type CalendarEventExport,
  type CalendarExportProvider,
  currentCalendarExport,
  deleteEventExport,
  upsertCalendarEventExport,
} from "@/records/calendar";
import { errorText } from "@/lib/errorText";
import {
  AppleCalendarPermissionError,
  CalendarDestinationCleanupError,
  CalendarProviderSwitchRollbackError,
  buildExternalEventPayload,
  calendarIdProvider,
  createExternalEvent,
  deleteExternalEvent,
  formatCleanupMarker,
  isProviderDisconnectedError,
  needsExternalReplacement,
  parseCleanupMarker,
  replaceExternalEvent,
  type ExternalDeleteResult,
  type ExternalEventResult,
  type NativeCalendarEventPayload,
} from "../sync/calendarSynchronization";

export const NOT_SYNCHRONIZED_PREFIX = "VELMORA saved this event, but it was not synchronized. ";
export const NOT_READY_FALLBACK = "Choose a writable calendar or connect a calendar account, then retry.";
export const SYNC_FAILED_PREFIX = "VELMORA saved this event, but Calendar Synchronization failed: ";
export const SYNC_FAILED_FALLBACK = "Calendar Synchronization failed.";
export const MISSING_TEXT = "The linked calendar event could not be found. It will be recreated on the next save.";
export const STATUS_NOT_RECORDED = "Calendar Synchronization status could not be recorded.";
export const CLEANUP_RETRY_TEXT = "Original calendar cleanup needs retry.";
export const NOT_DELETED_TEXT = "The linked calendar event could not be deleted.";
export const NOT_RECREATED_TEXT = "The synchronized calendar event could not be recreated.";
export const RESTORE_FALLBACK = "Synchronized calendar event could not be restored.";
export const RESTORE_FAILED_PREFIX = "VELMORA restored this event, but Calendar Synchronization restoration failed: ";
export const RESTORE_NOT_RECORDED = "Calendar Synchronization restoration status could not be recorded.";

type ExportFields = Omit<CalendarEventExport, "provider">;

/** The writes the steps make; tests give fakes. */
export interface ExportOperations {
  createEvent(payload: NativeCalendarEventPayload): Promise<ExternalEventResult>;
  deleteEvent(externalEventId: string): Promise<ExternalDeleteResult>;
  writeExport(eventId: number, provider: CalendarExportProvider, record: ExportFields): Promise<void>;
  dropExport(eventId: number, provider: CalendarExportProvider): Promise<void>;
  now(): string;
}

export const serviceExportOperations: ExportOperations = {
  createEvent: createExternalEvent,
  deleteEvent: deleteExternalEvent,
  writeExport: upsertCalendarEventExport,
  dropExport: deleteEventExport,
  now: () => new Date().toISOString(),
};

/** What the steps read of the page and tell it; values are read when a step needs them. */
export interface ExportContext {
  available(): boolean;
  enabled(): boolean;
  destinationId(): string | null;
  deviceName: string;
  ensureCalendarReady(requestAccess: boolean): Promise<boolean>;
  lastReadinessMessage(): string | null;
  /** The last readiness check found nowhere to synchronize to on this host (default: never). */
  nothingToSyncTo?(): boolean;
  /** What no chosen destination stands for with this event (default: the device's own calendar, null). */
  defaultDestinationFor?(event: CalendarEvent): string | null;
  chooseDestination(id: string | null): void;
  setWarning(text: string | null): void;
  setPanelMessage(text: string | null): void;
  setStatus(status: string): void;
  reloadConnections(): Promise<void>;
  refresh(): Promise<void>;
  operations?: ExportOperations;
}

/** The previous record's cleanup marker, unchanged, when it lists anything. */
function keptMarker(previous: CalendarEventExport | null): string | null {
  return previous && parseCleanupMarker(previous.last_error).length > 0 ? previous.last_error : null;
}

async function deleteOrThrow(operations: ExportOperations, id: string, text: string): Promise<void> {
  const answer = await operations.deleteEvent(id);
  if (!answer.deleted && !answer.missing) throw new Error(text);
}

/** Removes the external copy (its pending cleanup first) and, unless told not to, the export record. */
export async function removeEventExport(
  saved: CalendarEvent,
  context: ExportContext,
  externalEventId: string | null = currentCalendarExport(saved)?.external_event_id ?? null,
  dropRecord = true,
): Promise<void> {
  if (!context.available()) return;
  const operations = context.operations ?? serviceExportOperations;
  const current = currentCalendarExport(saved);
  if (externalEventId) {
    for (const id of parseCleanupMarker(current?.last_error)) await deleteOrThrow(operations, id, CLEANUP_RETRY_TEXT);
    await deleteOrThrow(operations, externalEventId, NOT_DELETED_TEXT);
  }
  if (dropRecord) await operations.dropExport(saved.id, current?.provider ?? calendarIdProvider(externalEventId));
}

/** Brings the external copy of a just-saved event in step; `before` is the event as the editor showed it. */
export async function exportSavedEvent(
  saved: CalendarEvent,
  before: CalendarEvent | null,
  context: ExportContext,
): Promise<void> {
  const operations = context.operations ?? serviceExportOperations;
  context.setWarning(null);
  if (!context.available()) return;
  const previous = before ? currentCalendarExport(before) : null;

  if (!context.enabled()) {
    if (!previous) return;
    try {
      await removeEventExport(saved, context, previous.external_event_id);
    } catch (failure) {
      // The event stays saved and its record stays, so a later save can remove the copy.
      context.setWarning(SYNC_FAILED_PREFIX + errorText(failure, SYNC_FAILED_FALLBACK));
    }
    await context.refresh();
    return;
  }

  const existingId = previous && previous.export_status !== "missing" ? previous.external_event_id : null;
  let destinationId = context.destinationId();
  let destinationProvider = calendarIdProvider(destinationId);
  let recordProvider: CalendarExportProvider = previous?.provider ?? destinationProvider;
  const pending = parseCleanupMarker(previous?.last_error);
  let successWritten = false;
  let created: ExternalEventResult | null = null;

  const writeSuccess = async (result: ExternalEventResult, ids: string[]) => {
    await operations.writeExport(saved.id, destinationProvider, {
      destination_calendar_id: result.destinationCalendarId,
      external_event_id: result.externalEventId,
      export_status: "exported",
      exported_event_version: saved.version,
      exported_at: operations.now(),
      last_error: formatCleanupMarker(ids),
    });
    successWritten = true;
  };

  try {
    if (!(await context.ensureCalendarReady(true))) {
      // A new copy with nowhere to go on this host (no device calendar, no connected account): the
      // event simply stays unsynchronized, which is no failure to record or report.
      if (!previous && context.nothingToSyncTo?.()) return;
      const text = NOT_SYNCHRONIZED_PREFIX + (context.lastReadinessMessage() || NOT_READY_FALLBACK);
      await operations.writeExport(saved.id, recordProvider, {
        destination_calendar_id: previous?.destination_calendar_id ?? context.destinationId(),
        external_event_id: existingId,
        export_status: "failed",
        exported_event_version: saved.version,
        exported_at: null,
        last_error: keptMarker(previous) ?? text,
      });
      context.setWarning(text);
      await context.refresh();
      return;
    }
    // The readiness check may have taken the stored default destination; no destination is the
    // default calendar, which this host may name (where no device calendar exists).
    destinationId = context.destinationId() ?? context.defaultDestinationFor?.(saved) ?? null;
    destinationProvider = calendarIdProvider(destinationId);
    recordProvider = previous?.provider ?? destinationProvider;

    const payload = buildExternalEventPayload(saved, destinationId, existingId);
    const replacement = needsExternalReplacement(payload, previous?.destination_calendar_id ?? null);
    let result: ExternalEventResult;
    if (replacement) {
      result = await replaceExternalEvent(payload, {
        createEvent: operations.createEvent,
        deleteEvent: operations.deleteEvent,
        persistReplacement: (replaced, previousIds) => writeSuccess(replaced, [...pending, ...previousIds]),
        restorePrevious: async () => {
          if (previous && previous.provider === destinationProvider) {
            const { provider: _provider, ...fields } = previous;
            await operations.writeExport(saved.id, destinationProvider, fields);
          } else {
            await operations.dropExport(saved.id, destinationProvider);
          }
        },
      });
    } else {
      result = await operations.createEvent(payload);
      created = result;
    }

    if (result.missing) {
      // Ids still to remove stay listed: the next save creates the new copy and removes them.
      await operations.writeExport(saved.id, recordProvider, {
        destination_calendar_id: result.destinationCalendarId ?? destinationId,
        external_event_id: null,
        export_status: "missing",
        exported_event_version: saved.version,
        exported_at: null,
        last_error: formatCleanupMarker(pending) ?? MISSING_TEXT,
      });
      created = null;
      await context.refresh();
      return;
    }

    context.chooseDestination(result.destinationCalendarId ?? destinationId);
    const replacedInPlace = !replacement && existingId && existingId !== result.externalEventId ? [existingId] : [];
    const cleanup = [...new Set([...pending, ...replacedInPlace])];
    if (!replacement) await writeSuccess(result, cleanup);

    for (const id of cleanup) {
      let answer: ExternalDeleteResult;
      try {
        answer = await operations.deleteEvent(id);
      } catch (cause) {
        throw new CalendarDestinationCleanupError(result, cleanup, cause);
      }
      if (!answer.deleted && !answer.missing)
        throw new CalendarDestinationCleanupError(result, cleanup, new Error(NOT_DELETED_TEXT));
    }
    await writeSuccess(result, []);

    for (const record of saved.exports ?? []) {
      if (record.provider === destinationProvider || !record.external_event_id) continue;
      if (cleanup.includes(record.external_event_id) || (replacement && record.external_event_id === existingId)) {
        await operations.dropExport(saved.id, record.provider);
      }
    }
    context.setWarning(null);
    await context.refresh();
  } catch (failure) {
    await recordExportFailure(failure);
  }

  async function recordExportFailure(failure: unknown) {
    const disconnected =
      (recordProvider === "google" || recordProvider === "microsoft") && isProviderDisconnectedError(failure, recordProvider);
    let words: string;
    if (disconnected) {
      words = `${recordProvider === "google" ? "Google" : "Microsoft"} Calendar is not connected.`;
      context.setWarning(null);
      context.setPanelMessage(null);
      await context.reloadConnections();
    } else {
      if (failure instanceof AppleCalendarPermissionError && recordProvider === "apple") {
        words = `${context.deviceName} access is turned off. Enable ${context.deviceName} Access to continue.`;
        context.setStatus("denied");
      } else {
        words = errorText(failure, SYNC_FAILED_FALLBACK);
      }
      context.setWarning(SYNC_FAILED_PREFIX + words);
      context.setPanelMessage(words);
    }
    const linkKept = failure instanceof CalendarProviderSwitchRollbackError || failure instanceof CalendarDestinationCleanupError;
    if (!successWritten && !linkKept) {
      // An external event made by this step but not yet recorded is listed for removal, so it cannot be lost.
      const orphan =
        created && created.externalEventId && created.externalEventId !== existingId ? [created.externalEventId] : [];
      const marker = orphan.length > 0 ? formatCleanupMarker([...pending, ...orphan]) : keptMarker(previous);
      try {
        await operations.writeExport(saved.id, recordProvider, {
          destination_calendar_id: previous?.destination_calendar_id ?? destinationId,
          external_event_id: existingId,
          export_status: "failed",
          exported_event_version: saved.version,
          exported_at: null,
          last_error: marker ?? words,
        });
      } catch (writeFailure) {
        if (orphan.length > 0) await operations.deleteEvent(orphan[0]).catch(() => undefined);
        if (!disconnected) context.setPanelMessage(errorText(writeFailure, STATUS_NOT_RECORDED));
      }
    }
    await context.refresh().catch(() => undefined);
  }
}

/** Recreates the external copy of an event brought back by undo, under the deleted event's export provider. */
export async function restoreEventExport(
  recreated: CalendarEvent,
  deletedExport: CalendarEventExport,
  context: ExportContext,
): Promise<void> {
  const operations = context.operations ?? serviceExportOperations;
  const destinationId = deletedExport.destination_calendar_id ?? context.destinationId();
  let createdId: string | null = null;
  try {
    const result = await operations.createEvent(buildExternalEventPayload(recreated, destinationId, null));
    if (result.missing) throw new Error(NOT_RECREATED_TEXT);
    createdId = result.externalEventId || null;
    const destination = result.destinationCalendarId ?? destinationId;
    context.chooseDestination(destination);
    await operations.writeExport(recreated.id, deletedExport.provider, {
      destination_calendar_id: destination,
      external_event_id: result.externalEventId,
      export_status: "exported",
      exported_event_version: recreated.version,
      exported_at: operations.now(),
      last_error: null,
    });
    context.setWarning(null);
  } catch (failure) {
    const words = errorText(failure, RESTORE_FALLBACK);
    context.setWarning(RESTORE_FAILED_PREFIX + words);
    try {
      await operations.writeExport(recreated.id, deletedExport.provider, {
        destination_calendar_id: destinationId,
        external_event_id: null,
        export_status: "failed",
        exported_event_version: recreated.version,
        exported_at: null,
        // A copy made but not recorded is listed, so that the next save removes it.
        last_error: createdId ? formatCleanupMarker([createdId]) : words,
      });
    } catch (writeFailure) {
      context.setPanelMessage(errorText(writeFailure, RESTORE_NOT_RECORDED));
    }
  }
}
