// @vitest-environment node
import { CREW, FAMILY, NOW, OUTLOOK, appointment, business, fakeCalendar, lead, openItem } from "../testing/leadCalendarFixtures";
import { followUpSignature, wantedLeadCalendarItems } from "./leadCalendarItems";
import { parseLeadCalendarSyncState, type LeadCalendarSyncState } from "./leadCalendarSyncState";
import { runLeadCalendarSync, writeLeadCalendarItems } from "./leadCalendarWrites";

const LEADS = [lead(1, { customer_name: "Rosa Gray" }), lead(2, { customer_name: "Miguel Ortiz", next_follow_up_time: null })];
const ITEMS = [openItem(1), openItem(2)];
const VISITS = [appointment(7, 1)];
const WANTED = ["Lead Follow-Up: Miguel Ortiz", "Lead Follow-Up: Rosa Gray", "Site Visit: Rosa Gray"];

type World = ReturnType<typeof fakeCalendar>;

/** One run against the fake calendar, on the map the world stored last. */
function run(
  world: World,
  fields: { destination?: string; leads?: typeof LEADS; items?: typeof ITEMS; activities?: typeof VISITS } = {},
) {
  const target = business({ apple_calendar_id: fields.destination ?? CREW, lead_calendar_sync_state: world.currentState() });
  const [leads, items, activities] = [fields.leads ?? LEADS, fields.items ?? ITEMS, fields.activities ?? VISITS];
  const { followUps, appointments } = wantedLeadCalendarItems(leads, items, activities, target, NOW);
  world.wanted.keys = new Set([...followUps, ...appointments].map((item) => item.key));
  return runLeadCalendarSync(leads, items, activities, target, world.operations, NOW);
}

const storedMap = (world: World): LeadCalendarSyncState => parseLeadCalendarSyncState(world.currentState());

/** One event per wanted item in the destination, every one linked, nothing else; no link was deleted early. */
function expectConsistent(world: World, destination = CREW, wanted = WANTED) {
  expect(world.titles(destination)).toEqual(wanted);
  expect(world.events.size).toBe(wanted.length);
  const linked = Object.values(storedMap(world)).map((entry) => entry.externalEventId);
  expect(new Set(linked)).toEqual(new Set(world.events.keys()));
  expect(world.deletedWhileLinked).toEqual([]);
}

describe("a lead calendar run", () => {
  it("creates every wanted item once, stores the map once, and counts nothing on an unchanged rerun", async () => {
    const world = fakeCalendar();
    expect(await run(world)).toEqual({ successes: 3, failures: [] });
    expect(world.log).toEqual([
      "create Lead Follow-Up: Rosa Gray",
      "create Lead Follow-Up: Miguel Ortiz",
      "create Site Visit: Rosa Gray",
      "persist",
    ]);
    expect(storedMap(world)["lead:1"]).toMatchObject({
      kind: "follow_up",
      leadId: 1,
      date: "2026-12-20",
      time: "09:30",
      title: "Lead Follow-Up: Rosa Gray",
      notes: "",
      calendarId: CREW,
      signature: followUpSignature(LEADS[0]),
      error: null,
    });
    expect(storedMap(world)["activity:7"]).toMatchObject({
      kind: "activity",
      leadId: 1,
      activityId: 7,
      time: "09:00",
      notes: "Bring the ladder",
    });
    expectConsistent(world);

    world.log.length = 0;
    expect(await run(world)).toEqual({ successes: 0, failures: [] });
    expect(world.log.filter((line) => !line.startsWith("update"))).toEqual(["persist"]);
    expectConsistent(world);
  });

  it("removes the events of items no longer wanted only after the map without them is stored", async () => {
    const world = fakeCalendar();
    await run(world);
    world.log.length = 0;
    // Lead 2's item completed in the command center, the visit cancelled.
    const summary = await run(world, {
      items: [openItem(1), openItem(2, { is_completed: true })],
      activities: [appointment(7, 1, { appointment_status: "cancelled" })],
    });
    expect(summary).toEqual({ successes: 2, failures: [] });
    expect(world.log).toEqual([
      "update Lead Follow-Up: Rosa Gray",
      "persist",
      "delete Lead Follow-Up: Miguel Ortiz",
      "delete Site Visit: Rosa Gray",
      "persist",
    ]);
    expectConsistent(world, CREW, ["Lead Follow-Up: Rosa Gray"]);
  });

  it("drops a stale entry without an event silently and counts a staged deletion once", async () => {
    const previous = {
      "lead:8": { leadId: 8, externalEventId: "", title: "Lead Follow-Up: Gone", calendarId: CREW },
      "lead:9": { leadId: 9, externalEventId: "evt-9", title: "Lead Follow-Up: Old", calendarId: CREW },
    } as unknown as LeadCalendarSyncState;
    const deletions: Array<[string, boolean | undefined]> = [];
    let next: string | null = "unset";
    const summary = await writeLeadCalendarItems(
      { previous, leads: [], items: [], activities: [], business: business(), now: NOW },
      {
        deleteEvent: async (id, counted) => (deletions.push([id, counted]), { deleted: true, missing: false }),
        updateEvent: () => Promise.reject(new Error("no update expected")),
        upsertEvent: () => Promise.reject(new Error("no create expected")),
        persistState: async (text) => void (next = text),
      },
    );
    expect(summary).toEqual({ successes: 1, failures: [] });
    expect(deletions).toEqual([["evt-9", true]]);
    expect(next).toBeNull();
  });

  it("recreates an event the calendar lost and removes nothing the map still needs", async () => {
    const world = fakeCalendar();
    await run(world);
    const lost = storedMap(world)["lead:1"].externalEventId;
    world.events.delete(lost);
    world.log.length = 0;
    expect(await run(world)).toEqual({ successes: 1, failures: [] });
    expect(world.log.slice(0, 2)).toEqual(["update Lead Follow-Up: Rosa Gray", "create Lead Follow-Up: Rosa Gray"]);
    expect(storedMap(world)["lead:1"].externalEventId).not.toBe(lost);
    expectConsistent(world);
  });

  it.each([
    ["another calendar of the provider", FAMILY],
    ["another provider", OUTLOOK],
  ])("moves every event to %s new-first, deleting the old ones after the new map is stored", async (_, destination) => {
    const world = fakeCalendar();
    await run(world);
    world.log.length = 0;
    expect(await run(world, { destination })).toEqual({ successes: 3, failures: [] });
    const firstDelete = world.log.findIndex((line) => line.startsWith("delete"));
    expect(world.log.slice(0, firstDelete)).toEqual([
      "create Lead Follow-Up: Rosa Gray",
      "create Lead Follow-Up: Miguel Ortiz",
      "create Site Visit: Rosa Gray",
      "persist",
    ]);
    expectConsistent(world, destination);
  });

  it("discards a half-made move when an item fails, and the next run completes it", async () => {
    const world = fakeCalendar();
    await run(world);
    const before = world.currentState();
    // The second replacement fails: the first one's new event is removed again.
    let creates = 0;
    const upsert = world.operations.upsertEvent;
    world.operations.upsertEvent = async (payload) => {
      creates += 1;
      if (creates === 2) throw new Error("Provider refused the event.");
      return upsert(payload);
    };
    const summary = await run(world, { destination: FAMILY });
    expect(summary.successes).toBe(0);
    expect(summary.failures).toEqual(["Lead Follow-Up: Miguel Ortiz: Provider refused the event."]);
    expect(world.currentState()).toBe(before);
    expectConsistent(world, CREW);

    world.operations.upsertEvent = upsert;
    expect(await run(world, { destination: FAMILY })).toEqual({ successes: 3, failures: [] });
    expectConsistent(world, FAMILY);
  });

  it("keeps a failed item's link with its error and the stale cleanup for the next run", async () => {
    const world = fakeCalendar();
    await run(world);
    world.fail.set("update", 1);
    const summary = await run(world, { items: [openItem(1)] });
    // The staged removal is not counted: it waits for a run without failures.
    expect(summary).toEqual({ successes: 0, failures: ["Lead Follow-Up: Rosa Gray: Provider is busy."] });
    const map = storedMap(world);
    expect(map["lead:1"]).toMatchObject({ error: "Provider is busy." });
    // Lead 2's event was not removed: its entry waits under its own key.
    expect(map["lead:2"]?.externalEventId).toBeTruthy();
    expect(world.titles()).toContain("Lead Follow-Up: Miguel Ortiz");

    expect(await run(world, { items: [openItem(1)] })).toEqual({ successes: 2, failures: [] });
    expectConsistent(world, CREW, ["Lead Follow-Up: Rosa Gray", "Site Visit: Rosa Gray"]);
  });

  it("stores a first write that failed with an empty id and the destination, and writes it next time", async () => {
    const world = fakeCalendar();
    world.fail.set("create", 1);
    const summary = await run(world);
    expect(summary).toEqual({ successes: 2, failures: ["Lead Follow-Up: Rosa Gray: Provider refused the event."] });
    expect(storedMap(world)["lead:1"]).toMatchObject({
      externalEventId: "",
      calendarId: CREW,
      error: "Provider refused the event.",
    });
    expect(await run(world)).toEqual({ successes: 1, failures: [] });
    expectConsistent(world);
  });

  it("rolls back when the map cannot be stored: the run's new events go, the old map stays", async () => {
    const world = fakeCalendar();
    await run(world, { activities: [] });
    const before = world.currentState();
    world.fail.set("persist", 1);
    const summary = await run(world);
    expect(summary.successes).toBe(0);
    expect(summary.failures).toEqual(["Calendar link persistence failed: Error: Service unavailable"]);
    expect(world.currentState()).toBe(before);
    expectConsistent(world, CREW, ["Lead Follow-Up: Miguel Ortiz", "Lead Follow-Up: Rosa Gray"]);
    expect(await run(world)).toEqual({ successes: 1, failures: [] });
    expectConsistent(world);
  });

  it("keeps an event whose removal failed as a cleanup entry and removes it on the next run", async () => {
    const world = fakeCalendar();
    await run(world);
    world.fail.set("delete", 1);
    const summary = await run(world, { activities: [] });
    expect(summary).toEqual({ successes: 0, failures: ["Site Visit: Rosa Gray: Provider could not delete."] });
    expect(storedMap(world)["activity:7"]).toMatchObject({ error: "Provider could not delete." });
    expect(await run(world, { activities: [] })).toEqual({ successes: 1, failures: [] });
    expectConsistent(world, CREW, ["Lead Follow-Up: Miguel Ortiz", "Lead Follow-Up: Rosa Gray"]);
  });
});
