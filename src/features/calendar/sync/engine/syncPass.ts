/**
 * The pass of a run over a working copy of the map: the events of stale
 * entries are removed, then every wanted event is written, group by group.
 * Every event is written on every pass; only changes count as successes.
 * Failures are collected, never thrown: the pass goes on with the next event.
 */
import type { SyncRunSummary, SyncStateMap } from "../calendarSyncBatch";
import type { ExternalEventResult } from "../externalEventTypes";
import {
  linkInOrder,
  linkOfEntry,
  type LinkPlace,
  type MapLinkPlace,
  type SpareLink,
  type SyncLink,
  type SyncPlan,
  type WantedEvent,
  type WantedGroup,
  type WrittenLink,
} from "./syncPlan";
import { writeWantedEvent, type SyncOperations } from "./writeWantedEvent";

export interface PassResult {
  state: SyncStateMap;
  summary: SyncRunSummary;
}

interface Pass {
  plan: SyncPlan;
  state: SyncStateMap;
  operations: SyncOperations;
}

const isMapPlace = (place: LinkPlace): place is MapLinkPlace => "key" in place;

/** Removes the events of stale entries, once per event (counted); entries without an event just go. */
async function cleanupStaleSyncEntries({ plan, state, operations }: Pass, summary: SyncRunSummary): Promise<void> {
  const keysByEvent = new Map<string, string[]>();
  for (const [key, entry] of Object.entries(state)) {
    if (!plan.isStale(key)) continue;
    const eventId = linkOfEntry(entry)?.externalEventId;
    if (eventId) keysByEvent.set(eventId, [...(keysByEvent.get(eventId) ?? []), key]);
    else delete state[key];
  }
  for (const [eventId, keys] of keysByEvent) {
    await operations.deleteEvent(eventId, true);
    for (const key of keys) delete state[key];
    summary.successes += plan.countStaleEntries ? keys.length : 1;
  }
}

/** How a map entry keeps the link, dropping the spare it took over; `restore` puts the whole map back. */
function mapKeeper(state: SyncStateMap, place: MapLinkPlace, takenKey: string | undefined) {
  const before = { ...state };
  const put = (link: WrittenLink) => {
    if (takenKey && takenKey !== place.key) delete state[takenKey];
    state[place.key] = place.entry(link);
  };
  return {
    store: put,
    fail: put,
    restore: () => {
      for (const key of Object.keys(state)) delete state[key];
      Object.assign(state, before);
    },
  };
}

/** Writes one event; answers whether it counts as a change, or the failure line. */
async function writeEvent(
  { plan, state, operations }: Pass,
  event: WantedEvent,
  spares: SpareLink[],
): Promise<{ changed: boolean } | { failure: string }> {
  const { place, signature } = event;
  const own: SyncLink | undefined = isMapPlace(place) ? linkOfEntry(state[place.key]) : place.link;
  const taken = !own && isMapPlace(place) ? spares.shift() : undefined;
  const previous = own ?? taken?.entry;
  const keeper = isMapPlace(place) ? mapKeeper(state, place, taken?.key) : place;
  const linkOf = (result: ExternalEventResult): WrittenLink => ({
    externalEventId: result.externalEventId,
    calendarId: result.destinationCalendarId,
    signature,
    error: null,
  });
  const payload = event.payload(previous?.externalEventId || null);
  try {
    const result = await writeWantedEvent(payload, previous?.calendarId, operations, plan.businessName, {
      store: (answer) => keeper.store(linkOf(answer)),
      restore: () => keeper.restore(),
    });
    return { changed: !(linkInOrder(own, signature, plan.destinationId) && result.externalEventId === own?.externalEventId) };
  } catch (failure) {
    const message = plan.failureMessage(failure);
    keeper.fail({
      externalEventId: previous?.externalEventId ?? "",
      calendarId: previous ? (previous.calendarId ?? null) : plan.destinationId,
      signature,
      error: message,
    });
    return { failure: `${event.label}: ${message}` };
  }
}

/** Writes a group's events, then removes (counted) the spares none took over, unless the group already removed their event. */
async function writeGroup(pass: Pass, group: WantedGroup, summary: SyncRunSummary): Promise<void> {
  const removed = new Set<string>();
  const operations: SyncOperations = {
    upsertEvent: (payload) => pass.operations.upsertEvent(payload),
    updateEvent: (payload) => pass.operations.updateEvent(payload),
    deleteEvent: async (externalEventId, counted) => {
      const answer = await pass.operations.deleteEvent(externalEventId, counted);
      removed.add(externalEventId);
      return answer;
    },
  };
  const groupPass = { ...pass, operations };
  const spares = [...(group.spares ?? [])];
  const failures: string[] = [];
  let successes = 0;
  for (const event of group.events) {
    const outcome = await writeEvent(groupPass, event, spares);
    if ("failure" in outcome) failures.push(outcome.failure);
    else if (outcome.changed) successes += 1;
  }
  for (const { key, entry } of spares) {
    const eventId = entry.externalEventId;
    if (eventId && !removed.has(eventId)) {
      await operations.deleteEvent(eventId, true);
      successes += 1;
    }
    if (key) delete pass.state[key];
  }
  group.done?.(failures, pass.state);
  summary.successes += successes;
  summary.failures.push(...failures);
}

/** The pass over a copy of the plan's map, with the operations as given (staged ones inside a run). */
export async function writeWantedEvents(plan: SyncPlan, operations: SyncOperations): Promise<PassResult> {
  const pass: Pass = { plan, state: { ...plan.previous }, operations };
  const summary: SyncRunSummary = { successes: 0, failures: [] };
  await cleanupStaleSyncEntries(pass, summary);
  for (const group of plan.groups) await writeGroup(pass, group, summary);
  return { state: pass.state, summary };
}
