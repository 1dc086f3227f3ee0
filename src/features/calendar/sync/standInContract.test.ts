/**
 * The synchronization modules against the stand-in service: the destinations
 * the demo owner's Google and Microsoft accounts offer, an event written, moved to another
 * calendar and removed under provider-encoded ids, and a batch run whose
 * deletion reaches the provider only after the new state was stored.
 */
import { startStandIn } from "../testing/standIn";
import type { CalendarEvent } from "@/records/calendar";
import { CalendarSyncBatch, type SyncStateMap } from "./calendarSyncBatch";
import * as sync from "./calendarSynchronization";

const OWNER = "demo@velmora.test";
let standIn: Awaited<ReturnType<typeof startStandIn>>;

async function providerLog(since = 0) {
  const answer = await standIn.fetch(
    `${standIn.origin}/api/v1/__test__/calendar-providers/google/events?email=${OWNER}&since=${since}`,
  );
  return (await answer.json()) as {
    events: Array<{ external_id: string; calendar_id: string; title: string }>;
    changes: Array<{ kind: string; external_id: string }>;
    cursor: number;
  };
}

async function setMicrosoftConnected(connected: boolean) {
  const action = connected ? "connect" : "disconnect";
  const answer = await standIn.fetch(`${standIn.origin}/api/v1/__test__/calendar-providers/microsoft/${action}`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ email: OWNER }),
  });
  expect(answer.ok).toBe(true);
}

beforeAll(async () => {
  standIn = await startStandIn(OWNER);
});
afterAll(() => standIn.stop());

const EVENT = {
  title: "Deck footing inspection",
  notes: "Gate code 4411",
  timezone: "America/Denver",
  recurrence_rule: null,
  all_day: false,
  start_date: "2026-12-15",
  end_date: "2026-12-15",
  start_time: "09:30",
  end_time: "10:30",
} as CalendarEvent;

describe("calendar synchronization against the stand-in", () => {
  it("lists the Google and Microsoft calendars and writes, moves and removes an event", async () => {
    const destinations = await sync.listCalendarDestinations();
    expect(destinations.map((destination) => [destination.title, destination.provider])).toEqual([
      ["Dana Demo", "google"],
      ["Crew Schedule", "google"],
      ["Family", "google"],
      ["Calendar", "microsoft"],
      ["Canyon Jobs", "microsoft"],
    ]);
    expect(await sync.getCalendarAccessStatus()).toBe("fullAccess");
    const [primary, crew] = destinations;
    const { cursor } = await providerLog();

    const created = await sync.createExternalEvent(sync.buildExternalEventPayload(EVENT, primary.id, null));
    expect(created.destinationCalendarId).toBe(primary.id);
    expect(sync.decodeProviderId(created.externalEventId)).toMatchObject({ provider: "google", calendarId: "primary" });

    const updated = await sync.updateExternalEvent(
      sync.buildExternalEventPayload({ ...EVENT, title: "Footing re-inspection" }, primary.id, created.externalEventId),
    );
    expect(updated.externalEventId).toBe(created.externalEventId);

    const moved = sync.buildExternalEventPayload(EVENT, crew.id, created.externalEventId);
    expect(sync.needsExternalReplacement(moved)).toBe(true);
    const stored: string[] = [];
    const replacement = await sync.replaceExternalEvent(moved, {
      createEvent: sync.createExternalEvent,
      persistReplacement: async (result) => void stored.push(result.externalEventId),
      restorePrevious: async () => undefined,
      deleteEvent: sync.deleteExternalEvent,
    });
    expect(stored).toEqual([replacement.externalEventId]);

    const log = await providerLog(cursor);
    expect(log.changes.map((change) => change.kind)).toEqual(["created", "updated", "created", "deleted"]);
    const movedId = sync.decodeProviderId(replacement.externalEventId)!.id;
    expect(log.events.find((event) => event.external_id === movedId)?.calendar_id).toBe(
      "crew-schedule@group.calendar.google.test",
    );
    expect(await sync.deleteExternalEvent(created.externalEventId)).toEqual({ deleted: false, missing: true });
    expect(await sync.deleteExternalEvent(replacement.externalEventId)).toEqual({ deleted: true, missing: false });
  });

  it("refuses a provider that is not connected with 409", async () => {
    await setMicrosoftConnected(false);
    try {
      const failure = await sync
        .createExternalEvent(
          sync.buildExternalEventPayload(EVENT, sync.encodeProviderCalendarId("microsoft", "AAMkCalendar"), null),
        )
        .catch((error: unknown) => error);
      expect(sync.isProviderDisconnectedError(failure, "microsoft")).toBe(true);
    } finally {
      // The other tests list the Microsoft calendars too, whatever order they run in.
      await setMicrosoftConnected(true);
    }
  });

  it("runs a batch that deletes the old event only after storing the state that drops it", async () => {
    const [primary] = await sync.listCalendarDestinations();
    const old = await sync.createExternalEvent(sync.buildExternalEventPayload(EVENT, primary.id, null));
    const previous: SyncStateMap = {
      "task_workday:7:2026-12-15": { externalEventId: old.externalEventId, title: "Deck footing inspection" },
    };
    const order: string[] = [];
    const batch = new CalendarSyncBatch(
      previous,
      (id) => ({ externalEventId: id, title: "Calendar event" }),
      async (id) => {
        order.push("delete");
        return sync.deleteExternalEvent(id);
      },
      async () => void order.push("persist"),
    );
    const fresh = await batch.stageCreate(
      sync.buildExternalEventPayload({ ...EVENT, start_date: "2026-12-16", end_date: "2026-12-16" }, primary.id, null),
      sync.createExternalEvent,
    );
    await batch.stageDelete(old.externalEventId, true);
    const next = { "task_workday:7:2026-12-16": { externalEventId: fresh.externalEventId, title: "Deck footing inspection" } };
    const summary = await batch.finish({ next, summary: { successes: 2, failures: [] }, discardOnFailure: false });
    expect(summary).toEqual({ successes: 2, failures: [] });
    expect(order).toEqual(["persist", "delete", "persist"]);
    const remaining = (await providerLog()).events.map((event) => event.external_id);
    expect(remaining).toContain(sync.decodeProviderId(fresh.externalEventId)!.id);
    expect(remaining).not.toContain(sync.decodeProviderId(old.externalEventId)!.id);
  });
});
