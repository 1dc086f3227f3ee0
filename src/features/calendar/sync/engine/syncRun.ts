/**
 * One synchronisation run. The pass writes the wanted events through a
 * CalendarSyncBatch: creations happen at once and are remembered, deletions
 * wait. The batch then stores the new map (and, after it, the caller's
 * records), removes the old events and, when storing fails, puts everything
 * back. When the destination or provider changed since links were written,
 * any failure discards the run's new events, so that a half-moved calendar
 * never stays behind.
 */
import { CalendarSyncBatch, type SyncRunSummary, type SyncStateEntry, type SyncStateMap } from "../calendarSyncBatch";
import { needsExternalReplacement } from "../externalEvents";
import { writeWantedEvents } from "./syncPass";
import { linkOfEntry, type SyncLink, type SyncPlan } from "./syncPlan";
import type { SyncOperations } from "./writeWantedEvent";

/** Where a run writes: the destination's operations and the caller's storage of its links. */
export interface SyncStorage {
  /** The real operations; the run stages their creations and deletions. */
  operations: SyncOperations;
  /** The placeholder entry of an event to remove that the previous map does not name. */
  cleanupEntry(externalEventId: string): SyncStateEntry;
  /** Stores a map; `pass` is the pass's summary as the pass left it. */
  persistState(state: SyncStateMap, pass: SyncRunSummary): Promise<void>;
  /** Stores the links kept on the caller's records, once the map is stored. */
  afterPersist?(): Promise<void>;
  /** Puts those records back when storing failed. */
  rollback?(): Promise<void>;
  /** The links kept on the caller's records: they count for a change of destination too. */
  recordLinks?: readonly SyncLink[];
}

/** Whether the link's event lies in another calendar, or with another provider, than the destination. */
function movesAway(link: SyncLink | undefined, destinationId: string | null): boolean {
  if (!link?.externalEventId) return false;
  return needsExternalReplacement({ calendarId: destinationId, externalEventId: link.externalEventId }, link.calendarId ?? null);
}

/** Runs the plan into its destination and answers what to show: the successes and the failure lines. */
export async function runCalendarSync(plan: SyncPlan, storage: SyncStorage): Promise<SyncRunSummary> {
  let pass: SyncRunSummary = { successes: 0, failures: [] };
  const batch = new CalendarSyncBatch(
    plan.previous,
    (externalEventId) => storage.cleanupEntry(externalEventId),
    (externalEventId) => storage.operations.deleteEvent(externalEventId),
    (state) => storage.persistState(state, pass),
  );
  const links = [...Object.values(plan.previous).map(linkOfEntry), ...(storage.recordLinks ?? [])];
  const discardOnFailure = links.some((link) => movesAway(link, plan.destinationId));
  const { state, summary } = await writeWantedEvents(plan, {
    upsertEvent: (payload) => batch.stageCreate(payload, (staged) => storage.operations.upsertEvent(staged)),
    updateEvent: (payload) => storage.operations.updateEvent(payload),
    deleteEvent: batch.stageDelete,
  });
  pass = { successes: summary.successes, failures: [...summary.failures] };
  return batch.finish({
    next: state,
    summary,
    discardOnFailure,
    afterPersist: () => storage.afterPersist?.(),
    rollback: () => storage.rollback?.(),
  });
}
