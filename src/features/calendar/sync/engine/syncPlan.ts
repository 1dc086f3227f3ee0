/**
 * What a caller tells a synchronisation run: the link map it stored last,
 * the events it wants in the destination and where the link of each lives.
 * Everything else (writes, replacements, clean-up, failure texts) is the run's.
 */
import type { SyncStateEntry, SyncStateMap } from "../calendarSyncBatch";
import type { NativeCalendarEventPayload } from "../externalEventTypes";

/** What the run reads of a link, wherever the caller keeps it. */
export interface SyncLink {
  externalEventId?: string | null;
  calendarId?: string | null;
  signature?: string | null;
  error?: string | null;
}

/**
 * The link a write leaves. After a failure it keeps the event written over
 * (or none) and its calendar (null when that link named none; the destination
 * when there was no link), with the new signature and the failure's message.
 */
export interface WrittenLink {
  externalEventId: string;
  calendarId: string | null;
  signature: string;
  error: string | null;
}

/** A link kept as an entry of the run's map, under `key`. */
export interface MapLinkPlace {
  key: string;
  /** The entry stored for a link. */
  entry(link: WrittenLink): SyncStateEntry;
}

/** A link kept on a record of the caller's own; the run tells it what to keep. */
export interface RecordLinkPlace {
  /** The link the record holds now. */
  link: SyncLink;
  store(link: WrittenLink): void;
  /** Puts back the link `store` replaced, when storing a replacement's link failed. */
  restore(): void;
  fail(link: WrittenLink): void;
}

export type LinkPlace = MapLinkPlace | RecordLinkPlace;

/** One event the caller wants in the destination. */
export interface WantedEvent {
  /** Its failures read "<label>: <message>". */
  label: string;
  /** The signature of its content: an event written with it and in order is not counted again. */
  signature: string;
  /** The event for an external id (null: a new event). */
  payload(externalEventId: string | null): NativeCalendarEventPayload;
  place: LinkPlace;
}

/** A link the caller holds but no longer wants under its key (empty: held outside the map). */
export interface SpareLink {
  key: string;
  entry: SyncLink;
}

/** Events written together, such as the work days of one task. */
export interface WantedGroup {
  events: readonly WantedEvent[];
  /**
   * In order, the group's links no longer wanted: an event of the map without
   * an entry of its own takes over the next one, so that its event is written
   * again instead of deleted and created; the rest are removed.
   */
  spares?: readonly SpareLink[];
  /** Told the group's failure lines and the map, once its events are written. */
  done?(failures: readonly string[], state: SyncStateMap): void;
}

export interface SyncPlan {
  /** The map as stored before the run. */
  previous: SyncStateMap;
  destinationId: string | null;
  /** Named in the failure of a write that lands outside the destination. */
  businessName: string;
  /** Map entries whose events are no longer wanted: each event is removed once. */
  isStale(key: string): boolean;
  /** Counts every stale entry removed with an event as a success, not each event once. */
  countStaleEntries?: boolean;
  groups: readonly WantedGroup[];
  /** The message a failed write records. */
  failureMessage(failure: unknown): string;
}

/** The link of a map entry, or undefined for anything that is not an object. */
export function linkOfEntry(entry: unknown): SyncLink | undefined {
  return entry && typeof entry === "object" ? (entry as SyncLink) : undefined;
}

/** Whether a link already holds the content of `signature` in the destination, without a failure. */
export function linkInOrder(link: SyncLink | undefined, signature: string, destinationId: string | null | undefined): boolean {
  if (!destinationId || !link?.externalEventId) return false;
  return link.calendarId === destinationId && link.signature === signature && !link.error;
}
