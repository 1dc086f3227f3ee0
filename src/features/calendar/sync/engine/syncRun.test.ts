// @vitest-environment node
import { decodeProviderId, encodeProviderCalendarId, encodeProviderEventId } from "../calendarIds";
import type { SyncRunSummary, SyncStateMap } from "../calendarSyncBatch";
import type { ExternalEventResult, NativeCalendarEventPayload } from "../externalEventTypes";
import { runCalendarSync } from "./syncRun";
import type { SyncLink, SyncPlan, WantedEvent, WantedGroup, WrittenLink } from "./syncPlan";
import { LINKED_EVENT_NOT_FOUND } from "./writeWantedEvent";

const CREW = encodeProviderCalendarId("google", "crew");
const FAMILY = encodeProviderCalendarId("google", "family");
const OUTLOOK = encodeProviderCalendarId("microsoft", "AAMk");
const NAMES: Record<string, string> = { [CREW]: "crew", [FAMILY]: "family", [OUTLOOK]: "outlook" };

/**
 * A stored link: the event's name (its title and a number), its calendar (null: a link that names none, to an
 * event in crew), the signature written, the failure.
 */
type Stored = [event: string, calendar?: string | null, signature?: string, error?: string];

/**
 * A fault of one request, by the event's title or name: "create Beta" refuses
 * the creation, "update Beta" fails the update, "gone Beta" answers the update
 * as missing, "not-found Beta" fails it with the device's not-found text,
 * "elsewhere Beta" answers it from another calendar, "delete Old#0" fails the
 * removal; "store 1" fails the first store of a map.
 */
type Fault = string;

const eventId = (name: string, calendar: string) => {
  const { provider, id } = decodeProviderId(calendar)!;
  return encodeProviderEventId(provider, name, id);
};
const nameOf = (id: string | null | undefined) => (id ? decodeProviderId(id)!.id : "none");

/**
 * Calendars of a Google and a Microsoft account in memory and the caller's
 * map store. Every request and store goes to one log, in order.
 */
function fakeDestination(stored: Record<string, Stored>, faults: readonly Fault[]) {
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
function wanted(destination: string, key: string, title: string, signature = "s1"): WantedEvent {
  return {
    label: title,
    signature,
    payload: (externalEventId) => ({ ...ALL_DAY, calendarId: destination, externalEventId, title }),
    place: { key, entry: (link: WrittenLink) => ({ title, ...link }) },
  };
}

/** One group of events over a map; keys that neither an event of the group nor a spare names are stale. */
function planOf(previous: SyncStateMap, destination: string, group: WantedGroup): SyncPlan {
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

interface Case {
  stored?: Record<string, Stored>;
  want: Array<[key: string, title: string, signature?: string]>;
  /** Stored keys a wanted event without an entry may take over, in order. */
  spares?: string[];
  to?: string;
  faults?: Fault[];
  summary: SyncRunSummary;
  requests: string[];
  map: Record<string, string>;
}

async function run(row: Case) {
  const destination = row.to ?? CREW;
  const world = fakeDestination(row.stored ?? {}, row.faults ?? []);
  const events = row.want.map(([key, title, signature]) => wanted(destination, key, title, signature));
  const spares = (row.spares ?? []).map((key) => ({ key, entry: world.previous[key] as SyncLink }));
  const plan = planOf(world.previous, destination, { events, spares });
  const summary = await runCalendarSync(plan, {
    operations: world.operations,
    cleanupEntry: (id) => ({ externalEventId: id, title: "" }),
    persistState: world.persistState,
  });
  return { summary, world };
}

const table: Array<[string, Case]> = [
  [
    "creates a new event and stores its link once",
    {
      want: [["a", "Alpha"]],
      summary: { successes: 1, failures: [] },
      requests: ["create Alpha in crew", "store a"],
      map: { a: "Alpha#1 in crew" },
    },
  ],
  [
    "writes an event in order again without counting it",
    {
      stored: { a: ["Alpha#0"] },
      want: [["a", "Alpha"]],
      summary: { successes: 0, failures: [] },
      requests: ["update Alpha#0", "store a"],
      map: { a: "Alpha#0 in crew" },
    },
  ],
  [
    "counts an update of changed content",
    {
      stored: { a: ["Alpha#0", CREW, "old"] },
      want: [["a", "Alpha", "new"]],
      summary: { successes: 1, failures: [] },
      requests: ["update Alpha#0", "store a"],
      map: { a: "Alpha#0 in crew" },
    },
  ],
  [
    "writes again an event whose last write failed, and counts it",
    {
      stored: { a: ["Alpha#0", CREW, "s1", "The provider is busy."] },
      want: [["a", "Alpha"]],
      summary: { successes: 1, failures: [] },
      requests: ["update Alpha#0", "store a"],
      map: { a: "Alpha#0 in crew" },
    },
  ],
  ...(["gone", "not-found"] as const).map((fault): [string, Case] => [
    `recreates an event the destination lost (${fault}), removing the old id after the store`,
    {
      stored: { a: ["Alpha#0"] },
      want: [["a", "Alpha"]],
      faults: [`${fault} Alpha`],
      summary: { successes: 1, failures: [] },
      requests: [
        "update Alpha#0",
        "create Alpha in crew",
        "store a,deleted_item:calendar_cleanup:" + encodeURIComponent(eventId("Alpha#0", CREW)),
        "delete Alpha#0",
        "store a",
      ],
      map: { a: "Alpha#1 in crew" },
    },
  ]),
  ...(
    [
      ["another calendar of the provider", FAMILY, "family"],
      ["another provider", OUTLOOK, "outlook"],
    ] as const
  ).map(([what, to, name]): [string, Case] => [
    `moves an event to ${what} new-first: create, store, then delete the old one`,
    {
      stored: { a: ["Alpha#0"] },
      want: [["a", "Alpha"]],
      to,
      summary: { successes: 1, failures: [] },
      requests: [
        `create Alpha in ${name}`,
        "store a,deleted_item:calendar_cleanup:" + encodeURIComponent(eventId("Alpha#0", CREW)),
        "delete Alpha#0",
        "store a",
      ],
      map: { a: `Alpha#1 in ${name}` },
    },
  ]),
  [
    "removes stale events once each after the store, counting them, and drops stale entries without one",
    {
      stored: { a: ["Alpha#0"], old: ["Old#0"], twin: ["Old#0"], blank: [""] },
      want: [["a", "Alpha"]],
      summary: { successes: 1, failures: [] },
      requests: ["update Alpha#0", "store a,old", "delete Old#0", "store a"],
      map: { a: "Alpha#0 in crew" },
    },
  ],
  [
    "keeps a stale event whose removal failed under its key, with the failure, for the next run",
    {
      stored: { old: ["Old#0"] },
      want: [],
      faults: ["delete Old#0"],
      summary: { successes: 0, failures: ["Old: The provider could not delete."] },
      requests: ["store old", "delete Old#0", "store old"],
      map: { old: "Old#0 in crew (The provider could not delete.)" },
    },
  ],
  [
    "records a failed write on its link, writes the others, and postpones every removal",
    {
      stored: { a: ["Alpha#0", CREW, "old"], old: ["Old#0"] },
      want: [
        ["a", "Alpha", "new"],
        ["b", "Beta"],
      ],
      faults: ["update Alpha"],
      summary: { successes: 1, failures: ["Alpha: The provider is busy."] },
      requests: ["update Alpha#0", "create Beta in crew", "store a,b,old"],
      map: { a: "Alpha#0 in crew (The provider is busy.)", old: "Old#0 in crew", b: "Beta#1 in crew" },
    },
  ],
  [
    "keeps the calendar a failed write's link named, also none",
    {
      stored: { a: ["Alpha#0", null, "old"] },
      want: [["a", "Alpha"]],
      faults: ["update Alpha"],
      summary: { successes: 0, failures: ["Alpha: The provider is busy."] },
      requests: ["update Alpha#0", "store a"],
      map: { a: "Alpha#0 (The provider is busy.)" },
    },
  ],
  [
    "keeps an empty link in the destination when a first write fails",
    {
      want: [["b", "Beta"]],
      faults: ["create Beta"],
      summary: { successes: 0, failures: ["Beta: The provider refused the event."] },
      requests: ["create Beta in crew", "store b"],
      map: { b: "none in crew (The provider refused the event.)" },
    },
  ],
  [
    "fails a write that lands outside the destination",
    {
      stored: { a: ["Alpha#0"] },
      want: [["a", "Alpha"]],
      faults: ["elsewhere Alpha"],
      summary: {
        successes: 0,
        failures: ["Alpha: Calendar Synchronization did not preserve the Summit Roofing destination assignment."],
      },
      requests: ["update Alpha#0", "store a"],
      map: { a: "Alpha#0 in crew (Calendar Synchronization did not preserve the Summit Roofing destination assignment.)" },
    },
  ],
  [
    "discards a half-made move: one failure removes the run's new events and stores nothing",
    {
      stored: { a: ["Alpha#0"], b: ["Beta#0"] },
      want: [
        ["a", "Alpha"],
        ["b", "Beta"],
      ],
      to: FAMILY,
      faults: ["create Beta"],
      summary: { successes: 0, failures: ["Beta: The provider refused the event."] },
      requests: ["create Alpha in family", "create Beta in family", "delete Alpha#1"],
      map: { a: "Alpha#0 in crew", b: "Beta#0 in crew" },
    },
  ],
  [
    "rolls back when the map cannot be stored: the previous map again, the new events removed",
    {
      stored: { a: ["Alpha#0"] },
      want: [
        ["a", "Alpha"],
        ["b", "Beta"],
      ],
      faults: ["store 1"],
      summary: { successes: 0, failures: ["Calendar link persistence failed: Error: Service unavailable"] },
      requests: ["update Alpha#0", "create Beta in crew", "store a", "delete Beta#1"],
      map: { a: "Alpha#0 in crew" },
    },
  ],
  [
    "lets a new event take over a link no longer wanted, and removes the spares left",
    {
      stored: { monday: ["Day#0"], tuesday: ["Day#1"] },
      want: [["wednesday", "Day"]],
      spares: ["monday", "tuesday"],
      summary: { successes: 2, failures: [] },
      requests: ["update Day#0", "store wednesday,tuesday", "delete Day#1", "store wednesday"],
      map: { wednesday: "Day#0 in crew" },
    },
  ],
  [
    "drops without counting a spare whose event the group already removed",
    {
      stored: { monday: ["Day#0"], twin: ["Day#0"] },
      want: [["wednesday", "Day"]],
      spares: ["monday", "twin"],
      to: FAMILY,
      summary: { successes: 1, failures: [] },
      requests: ["create Day in family", "store wednesday,monday", "delete Day#0", "store wednesday"],
      map: { wednesday: "Day#1 in family" },
    },
  ],
];

describe("a synchronisation run", () => {
  it.each(table)("%s", async (_name, row) => {
    const { summary, world } = await run(row);
    expect(summary).toEqual(row.summary);
    expect(world.log).toEqual(row.requests);
    expect(world.lastMap()).toEqual(row.map);
    // Whatever failed, no event is left that the stored map does not name.
    expect(world.unlinked()).toEqual([]);
  });
});

it("hands every store the pass's own summary, without what the batch adds after it", async () => {
  const world = fakeDestination({ a: ["Alpha#0", CREW, "old"], old: ["Old#0"] }, ["delete Old#0"]);
  const passes: SyncRunSummary[] = [];
  const summary = await runCalendarSync(planOf(world.previous, CREW, { events: [wanted(CREW, "a", "Alpha", "new")] }), {
    operations: world.operations,
    cleanupEntry: (id) => ({ externalEventId: id, title: "" }),
    persistState: async (state, pass) => {
      passes.push(structuredClone(pass));
      await world.persistState(state);
    },
  });
  expect(summary).toEqual({ successes: 1, failures: ["Old: The provider could not delete."] });
  expect(passes).toEqual([
    { successes: 2, failures: [] },
    { successes: 2, failures: [] },
  ]);
});

describe("a link kept on the caller's record", () => {
  /** A record linked to "Gamma#0" (or to nothing); `afterPersist` and `rollback` log what the caller would send. */
  async function recordRun(link: Omit<SyncLink, "externalEventId"> | null, faults: Fault[], destination: string) {
    const world = fakeDestination({}, faults);
    const record = { link: { ...link, externalEventId: link ? world.seed("Gamma#0", CREW) : null }, kept: [] as string[] };
    const event: WantedEvent = {
      ...wanted(destination, "", "Gamma"),
      place: {
        link: record.link,
        store: (written) => void record.kept.push(`link ${nameOf(written.externalEventId)}`),
        restore: () => void record.kept.push("restore"),
        fail: (written) => void record.kept.push(`error ${written.error}`),
      },
    };
    const summary = await runCalendarSync(planOf({}, destination, { events: [event] }), {
      operations: world.operations,
      cleanupEntry: (id) => ({ externalEventId: id, title: "Gamma" }),
      persistState: world.persistState,
      recordLinks: [record.link],
      afterPersist: async () => void world.log.push(`record ${record.kept.join(", ")}`),
      rollback: async () => void world.log.push("record put back"),
    });
    return { summary, log: world.log };
  }

  it.each([
    [
      "stores a new link after the map",
      null,
      [],
      CREW,
      { successes: 1, failures: [] },
      ["create Gamma in crew", "store ", "record link Gamma#1"],
    ],
    [
      "counts nothing for a link in order",
      { calendarId: CREW, signature: "s1", error: null },
      [],
      CREW,
      { successes: 0, failures: [] },
      ["update Gamma#0", "store ", "record link Gamma#0"],
    ],
    [
      "records the failure and keeps the link",
      { calendarId: CREW, signature: "s0", error: null },
      ["update Gamma"],
      CREW,
      { successes: 0, failures: ["Gamma: The provider is busy."] },
      ["update Gamma#0", "store ", "record error The provider is busy."],
    ],
    [
      "counts a move of the record's event as a change of destination",
      { calendarId: CREW, signature: "s1", error: null },
      [],
      OUTLOOK,
      { successes: 1, failures: [] },
      [
        "create Gamma in outlook",
        "store deleted_item:calendar_cleanup:" + encodeURIComponent(eventId("Gamma#0", CREW)),
        "record link Gamma#1",
        "delete Gamma#0",
        "store ",
      ],
    ],
    [
      "puts the record back when the map cannot be stored",
      null,
      ["store 1"],
      CREW,
      { successes: 0, failures: ["Calendar link persistence failed: Error: Service unavailable"] },
      ["create Gamma in crew", "record put back", "store ", "delete Gamma#1"],
    ],
  ] as const)("%s", async (_name, link, faults, to, summary, log) => {
    const result = await recordRun(link, [...faults], to);
    expect(result.summary).toEqual(summary);
    expect(result.log).toEqual(log);
  });
});
