/**
 * One synchronization run between an external calendar and a stored state map.
 * Creations pass at once but are remembered; deletions wait until a state map
 * that no longer links them has been stored; a failed store rolls back to the
 * previous map and removes the run's new events. Deletions that fail stay in
 * the stored map as cleanup entries, so the next run retries them.
 */
import { failureMessage, failureText } from "./calendarSyncErrors";
import type { ExternalDeleteResult, ExternalEventResult } from "./externalEventTypes";
import { deleteOrFail } from "./externalEvents";

export interface SyncStateEntry {
  externalEventId?: string | null;
  title?: string;
  error?: string | null;
  [field: string]: unknown;
}

export type SyncStateMap = Record<string, SyncStateEntry>;

export interface SyncRunSummary {
  successes: number;
  failures: string[];
}

export const CLEANUP_KEY_PREFIX = "deleted_item:calendar_cleanup:";

export const STAGED_CLEANUP_RETRY = "Staged replacement cleanup needs retry.";

export interface FinishOptions {
  next: SyncStateMap;
  summary: SyncRunSummary;
  discardOnFailure: boolean;
  afterPersist?: () => Promise<void> | void;
  rollback?: () => Promise<void> | void;
}

export class CalendarSyncBatch {
  readonly created = new Map<string, ExternalEventResult>();
  readonly deletions = new Map<string, boolean>();
  readonly cleanupKeys = new Map<string, string>();

  constructor(
    readonly previous: SyncStateMap,
    readonly makeCleanupEntry: (externalEventId: string) => SyncStateEntry,
    readonly deleteEvent: (externalEventId: string) => Promise<ExternalDeleteResult>,
    readonly persistState: (state: SyncStateMap) => Promise<void>,
  ) {}

  /** Creates at once; a new event (no id in the payload) is remembered for a rollback. */
  async stageCreate<P extends { externalEventId?: string | null }>(
    payload: P,
    create: (payload: P) => Promise<ExternalEventResult>,
  ): Promise<ExternalEventResult> {
    const result = await create(payload);
    if (!payload.externalEventId && result.externalEventId) this.created.set(result.externalEventId, result);
    return result;
  }

  /** Records the deletion for `finish`; answers at once as if it happened. */
  stageDelete = async (externalEventId: string, counted = false): Promise<ExternalDeleteResult> => {
    this.deletions.set(externalEventId, (this.deletions.get(externalEventId) ?? false) || counted);
    return { deleted: true, missing: false };
  };

  /** The previous entry linking the id (its title filled from the placeholder when empty), else the placeholder. */
  cleanupEntry(externalEventId: string): SyncStateEntry {
    const placeholder = this.makeCleanupEntry(externalEventId);
    const known = Object.values(this.previous).find((entry) => entry?.externalEventId === externalEventId);
    if (!known) return placeholder;
    return { ...known, title: known.title ? known.title : placeholder.title };
  }

  /** A copy of the map with a cleanup entry for each id, under its previous key when free, else the generated key. */
  withCleanup(state: SyncStateMap, ids: readonly string[]): SyncStateMap {
    const copy: SyncStateMap = { ...state };
    for (const id of ids) {
      const previousKey = Object.keys(this.previous).find((key) => this.previous[key]?.externalEventId === id && !(key in copy));
      const key = previousKey ?? CLEANUP_KEY_PREFIX + encodeURIComponent(id);
      copy[key] = { ...this.cleanupEntry(id) };
      this.cleanupKeys.set(id, key);
    }
    return copy;
  }

  private linkedIds(state: SyncStateMap): Set<string> {
    const ids = new Set<string>();
    for (const entry of Object.values(state)) if (entry?.externalEventId) ids.add(entry.externalEventId);
    return ids;
  }

  /** Removes the run's new events the previous map does not know; answers the ids whose removal failed. */
  async discardStaged(): Promise<string[]> {
    const known = this.linkedIds(this.previous);
    const failed: string[] = [];
    for (const id of this.created.keys()) {
      if (known.has(id)) continue;
      try {
        const answer = await this.deleteEvent(id);
        if (!answer.deleted && !answer.missing) failed.push(id);
      } catch {
        failed.push(id);
      }
    }
    if (failed.length > 0) await this.persistState(this.withCleanup(this.previous, failed));
    return failed;
  }

  async finish({ next, summary, discardOnFailure, afterPersist, rollback }: FinishOptions): Promise<SyncRunSummary> {
    for (const counted of this.deletions.values()) if (counted) summary.successes -= 1;

    if (discardOnFailure && summary.failures.length > 0) {
      try {
        if ((await this.discardStaged()).length > 0) summary.failures.push(STAGED_CLEANUP_RETRY);
      } catch (failure) {
        summary.failures.push(`Staged replacement cleanup could not be recorded: ${failureText(failure)}`);
      }
      return { successes: 0, failures: summary.failures };
    }

    const stillLinked = this.linkedIds(next);
    for (const id of [...this.deletions.keys()]) if (stillLinked.has(id)) this.deletions.delete(id);
    const pending = [...this.deletions.keys()];
    const state = this.withCleanup(next, pending);

    try {
      await this.persistState(state);
      await afterPersist?.();
    } catch (failure) {
      summary.failures.push(`Calendar link persistence failed: ${failureText(failure)}`);
      try {
        await rollback?.();
        await this.persistState(this.previous);
        if ((await this.discardStaged()).length > 0) summary.failures.push(STAGED_CLEANUP_RETRY);
      } catch (rollbackFailure) {
        summary.failures.push(
          `Replacement links could not be rolled back; replacements retained: ${failureText(rollbackFailure)}`,
        );
      }
      return { successes: 0, failures: summary.failures };
    }

    if (summary.failures.length > 0) return summary;

    for (const id of pending) {
      const key = this.cleanupKeys.get(id) as string;
      try {
        await deleteOrFail(this.deleteEvent, id);
        delete state[key];
        if (this.deletions.get(id)) summary.successes += 1;
      } catch (failure) {
        const message = failureMessage(failure);
        state[key] = { ...state[key], error: message };
        summary.failures.push(`${state[key].title || "Calendar event"}: ${message}`);
      }
    }
    if (pending.length > 0) {
      try {
        await this.persistState(state);
      } catch (failure) {
        summary.failures.push(`Calendar cleanup status needs retry: ${failureText(failure)}`);
      }
    }
    return summary;
  }
}
