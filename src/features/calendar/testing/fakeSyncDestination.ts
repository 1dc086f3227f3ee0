/**
 * A fake destination for the calendar-sync engine's tests: calendars of a
 * Google and a Microsoft account in memory, the caller's map store, faults by
 * request, and the wanted events and plans the tests ask for.
 */
import { decodeProviderId, encodeProviderCalendarId, encodeProviderEventId } from "../sync/calendarIds";
import type { SyncStateMap } from "../sync/calendarSyncBatch";
import type { ExternalEventResult, NativeCalendarEventPayload } from "../sync/externalEventTypes";
import type { SyncLink, SyncPlan, WantedEvent, WantedGroup, WrittenLink } from "../sync/engine/syncPlan";
import { LINKED_EVENT_NOT_FOUND } from "../sync/engine/writeWantedEvent";

export const CREW = encodeProviderCalendarId("google", "crew");
export const FAMILY = encodeProviderCalendarId("google", "family");
export const OUTLOOK = encodeProviderCalendarId("microsoft", "AAMk");
const NAMES: Record<string, string> = { [CREW]: "crew", [FAMILY]: "family", [OUTLOOK]: "outlook" };

/**
 * A stored link: the event's name (its title and a number), its calendar (null: a link that names none, to an
 * event in crew), the signature written, the failure.
 */
export type Stored = [event: string, calendar?: string | null, signature?: string, error?: string];

/**
 * A fault of one request, by the event's title or name: "create Beta" refuses
 * the creation, "update Beta" fails the update, "gone Beta" answers the update
 * as missing, "not-found Beta" fails it with the device's not-found text,
 * "elsewhere Beta" answers it from another calendar, "delete Old#0" fails the
 * removal; "store 1" fails the first store of a map.
 */
export type Fault = string;

export const eventId = (name: string, calendar: string) => {
  const { provider, id } = decodeProviderId(calendar)!;
  return encodeProviderEventId(provider, name, id);
};
export const nameOf = (id: string | null | undefined) => (id ? decodeProviderId(id)!.id : "none");

/**
 * Calendars of a Google and a Microsoft account in memory and the caller's
 * map store. Every request and store goes to one log, in order.
 */
export function fakeDestination(stored: Record<string, Stored>, faults: readonly Fault[]) {
  const events = new Map<string, { calendar: string; title: string }>();
  const log: string[] = [];
  const maps: SyncStateMap[] = [];
  const open = new Set(faults);
  const fault = (name: string) => open.delete(name);
  let created = 0;
  let stores = 0;

  /** An event an earlier run wrote. */
  const seed = (name: string, calendar: string) => {
    const id = eventId(name, calendar);
    events.set(id, { calendar, title: name.split("#")[0] });
    return id;
  };
  const previous: SyncStateMap = {};
  for (const [key, [event, calendar = CREW, signature = "s1", error]] of Object.entries(stored)) {
    const id = event ? seed(event, calendar ?? CREW) : "";
    previous[key] = { externalEventId: id, calendarId: calendar, signature, error: error ?? null, title: event.split("#")[0] };
  }

  const operations = {
    async upsertEvent(payload: NativeCalendarEventPayload): Promise<ExternalEventResult> {
      const calendar = payload.calendarId as string;
      log.push(`create ${payload.title} in ${NAMES[calendar]}`);
      if (fault(`create ${payload.title}`)) throw new Error("The provider refused the event.");
      const id = eventId(`${payload.title}#${++created}`, calendar);
      events.set(id, { calendar, title: payload.title });
      return { externalEventId: id, destinationCalendarId: calendar, missing: false };
    },
    async updateEvent(payload: NativeCalendarEventPayload): Promise<ExternalEventResult> {
      const id = payload.externalEventId as string;
      log.push(`update ${nameOf(id)}`);
      if (fault(`update ${payload.title}`)) throw new Error("The provider is busy.");
      if (fault(`not-found ${payload.title}`)) throw new Error(LINKED_EVENT_NOT_FOUND);
      if (fault(`gone ${payload.title}`) || !events.has(id)) {
        return { externalEventId: "", destinationCalendarId: payload.calendarId, missing: true };
      }
      const elsewhere = fault(`elsewhere ${payload.title}`);
      events.set(id, { calendar: payload.calendarId as string, title: payload.title });
      return { externalEventId: id, destinationCalendarId: elsewhere ? OUTLOOK : payload.calendarId, missing: false };
    },
    async deleteEvent(id: string) {
      log.push(`delete ${nameOf(id)}`);
      if (fault(`delete ${nameOf(id)}`)) throw new Error("The provider could not delete.");
      const existed = events.delete(id);
      return { deleted: existed, missing: !existed };
    },
  };
  const persistState = async (state: SyncStateMap) => {
    stores += 1;
    if (fault(`store ${stores}`)) throw new Error("Service unavailable");
    log.push(`store ${Object.keys(state).join(",")}`);
    maps.push(structuredClone(state));
  };
  /** The last stored map as key: event name, its calendar, and the failure kept. */
  const lastMap = () =>
    Object.fromEntries(
      Object.entries(maps.at(-1) ?? previous).map(([key, entry]) => {
        const link = entry as SyncLink;
        const where = link.calendarId ? ` in ${NAMES[link.calendarId]}` : "";
        return [key, `${nameOf(link.externalEventId)}${where}${link.error ? ` (${link.error})` : ""}`];
      }),
    );
  /** Every event of the calendars that the last stored map does not name: must stay empty. */
  const unlinked = () => {
    const linked = new Set(Object.values(maps.at(-1) ?? previous).map((entry) => (entry as SyncLink).externalEventId));
    return [...events.keys()].filter((id) => !linked.has(id)).map(nameOf);
  };
  return { previous, operations, persistState, seed, log, lastMap, unlinked };
}

const ALL_DAY = {
  notes: "",
  allDay: true,
  startDate: "2027-01-04",
  endDate: "2027-01-04",
  timezone: "UTC",
  recurrenceRule: null,
};

/** A wanted all-day event for `destination`, linked under `key` of the map. */
export function wanted(destination: string, key: string, title: string, signature = "s1"): WantedEvent {
  return {
    label: title,
    signature,
    payload: (externalEventId) => ({ ...ALL_DAY, calendarId: destination, externalEventId, title }),
    place: { key, entry: (link: WrittenLink) => ({ title, ...link }) },
  };
}

/** One group of events over a map; keys that neither an event of the group nor a spare names are stale. */
export function planOf(previous: SyncStateMap, destination: string, group: WantedGroup): SyncPlan {
  const named = new Set([
    ...group.events.flatMap(({ place }) => ("key" in place ? [place.key] : [])),
    ...(group.spares ?? []).map(({ key }) => key),
  ]);
  return {
    previous,
    destinationId: destination,
    businessName: "Summit Roofing",
    isStale: (key) => !named.has(key),
    groups: [group],
    failureMessage: (failure) => (failure instanceof Error ? failure.message : String(failure)),
  };
}
