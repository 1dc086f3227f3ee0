// @vitest-environment node
import { CREW, OUTLOOK, eventId, fakeDestination, nameOf, planOf, wanted, type Fault } from "../../testing/fakeSyncDestination";
import { runCalendarSync } from "./syncRun";
import type { SyncLink, WantedEvent } from "./syncPlan";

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
