// @vitest-environment node
import type { SyncRunSummary } from "../calendarSyncBatch";
import {
  CREW,
  FAMILY,
  eventId,
  OUTLOOK,
  fakeDestination,
  planOf,
  wanted,
  type Fault,
  type Stored,
} from "../../testing/fakeSyncDestination";
import { runCalendarSync } from "./syncRun";
import type { SyncLink } from "./syncPlan";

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
