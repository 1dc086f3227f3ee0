import type { CalendarEventExport } from "@/records/calendar";
import { formatCleanupMarker } from "../sync/calendarSynchronization";
import { makeEvent } from "../testing/calendarFixtures";
import { buildMovedEvent } from "./movedEvent";
import {
  CalendarAppleRollbackError,
  LINKED_EVENT_MISSING_MESSAGE,
  MISSING_EXTERNAL_ID_MESSAGE,
  NOT_READY_MESSAGE,
  PROVIDER_UNAVAILABLE_MESSAGE,
  ROLLBACK_FAILED_MESSAGE,
  saveMovedEvent,
  type MovedEventSave,
} from "./saveMovedEvent";

const NOW = "2026-03-20T15:00:00.000Z";
const MARKER = formatCleanupMarker(["g~old"]) as string;

function exportRecord(overrides: Partial<CalendarEventExport> = {}): CalendarEventExport {
  return {
    provider: "google",
    destination_calendar_id: "g~primary",
    external_event_id: "g~evt-1",
    export_status: "exported",
    exported_event_version: 3,
    exported_at: "2026-03-01T10:00:00Z",
    last_error: null,
    ...overrides,
  };
}

const stored = makeEvent({ id: 9, title: "Pour slab", start_date: "2026-03-10", end_date: "2026-03-10", version: 3 });
const payload = buildMovedEvent(stored, { date: "2026-03-12" });

function setup(record: CalendarEventExport | null, overrides: { supported?: boolean; ready?: boolean; external?: unknown } = {}) {
  const calls: string[] = [];
  const updateExistingEvent = vi.fn(
    async (external: { startDate: string; externalEventId: string | null; calendarId: string | null }) => {
      calls.push(`external ${external.startDate} ${external.externalEventId} in ${external.calendarId}`);
      return { externalEventId: external.externalEventId ?? "", destinationCalendarId: external.calendarId, missing: false };
    },
  );
  const updateCalendarEvent = vi.fn(async (id: number, body: typeof payload) => {
    calls.push(`event ${id} ${body.start_date}`);
    return { ...stored, start_date: body.start_date, end_date: body.end_date, version: 4 };
  });
  const upsertCalendarEventExport = vi.fn(async (..._record: unknown[]) => {
    calls.push("export");
  });
  const save: MovedEventSave = {
    source: stored,
    payload,
    appleExport: record,
    fallbackDestinationCalendarId: "g~chosen",
    apple: {
      isSupported: () => overrides.supported ?? true,
      ensureReady: async () => overrides.ready ?? true,
      updateExistingEvent,
    },
    dependencies: { updateCalendarEvent, upsertCalendarEventExport, now: () => NOW },
  };
  return { save, calls, updateExistingEvent, updateCalendarEvent, upsertCalendarEventExport };
}

describe("saveMovedEvent", () => {
  it("moves the external copy first, then the event, then records the export", async () => {
    const { save, calls, upsertCalendarEventExport } = setup(exportRecord({ last_error: MARKER }));
    const saved = await saveMovedEvent(save);
    expect(saved.start_date).toBe("2026-03-12");
    expect(calls).toEqual(["external 2026-03-12 g~evt-1 in g~primary", "event 9 2026-03-12", "export"]);
    expect(upsertCalendarEventExport).toHaveBeenCalledWith(9, "google", {
      destination_calendar_id: "g~primary",
      external_event_id: "g~evt-1",
      export_status: "exported",
      exported_event_version: 4,
      exported_at: NOW,
      last_error: MARKER,
    });
  });

  it("uses the page's destination when the export names none and keeps the id when the answer has none", async () => {
    const { save, updateExistingEvent, upsertCalendarEventExport } = setup(
      exportRecord({ destination_calendar_id: null, last_error: "Google did not answer." }),
    );
    updateExistingEvent.mockResolvedValueOnce({ externalEventId: "", destinationCalendarId: null, missing: false });
    await saveMovedEvent(save);
    expect(updateExistingEvent.mock.calls[0][0].calendarId).toBe("g~chosen");
    expect(upsertCalendarEventExport.mock.calls[0][2]).toMatchObject({
      destination_calendar_id: "g~chosen",
      external_event_id: "g~evt-1",
      last_error: null,
    });
  });

  it.each([
    ["no export", null],
    [
      "a failed first export without a copy (no connected account)",
      exportRecord({ export_status: "failed", external_event_id: null, exported_at: null, last_error: "not synchronized" }),
    ],
    [
      "a failed first export with a blank id",
      exportRecord({ export_status: "failed", external_event_id: "  ", exported_at: null }),
    ],
  ])("updates the event alone with %s", async (_name, record) => {
    const { save, calls } = setup(record, { supported: false, ready: false });
    await saveMovedEvent(save);
    expect(calls).toEqual(["event 9 2026-03-12"]);
  });

  it.each([
    ["a missing external id", exportRecord({ external_event_id: " " }), {}, MISSING_EXTERNAL_ID_MESSAGE],
    ["an export marked missing", exportRecord({ export_status: "missing" }), {}, MISSING_EXTERNAL_ID_MESSAGE],
    [
      "a failed export still listing copies to remove",
      exportRecord({ export_status: "failed", external_event_id: null, last_error: MARKER }),
      {},
      MISSING_EXTERNAL_ID_MESSAGE,
    ],
    ["no synchronization", exportRecord(), { supported: false }, PROVIDER_UNAVAILABLE_MESSAGE],
    ["no access or destination", exportRecord(), { ready: false }, NOT_READY_MESSAGE],
  ])("refuses before any write with %s", async (_name, record, overrides, message) => {
    const { save, calls } = setup(record, overrides);
    await expect(saveMovedEvent(save)).rejects.toThrow(message);
    expect(calls).toEqual([]);
  });

  it("refuses when the external event is gone and leaves the event unmoved", async () => {
    const { save, calls, updateExistingEvent } = setup(exportRecord());
    updateExistingEvent.mockResolvedValueOnce({ externalEventId: "", destinationCalendarId: "g~primary", missing: true });
    await expect(saveMovedEvent(save)).rejects.toThrow(LINKED_EVENT_MISSING_MESSAGE);
    expect(calls).toEqual([]);
  });

  it("puts the external copy back when the service refuses the move, and passes the refusal on", async () => {
    const { save, calls, updateCalendarEvent, upsertCalendarEventExport } = setup(exportRecord());
    const refusal = new Error("End date must be on or after the start date");
    updateCalendarEvent.mockRejectedValueOnce(refusal);
    await expect(saveMovedEvent(save)).rejects.toBe(refusal);
    expect(calls).toEqual(["external 2026-03-12 g~evt-1 in g~primary", "external 2026-03-10 g~evt-1 in g~primary"]);
    expect(upsertCalendarEventExport).not.toHaveBeenCalled();
  });

  it("raises the rollback error when the copy cannot be put back either", async () => {
    const { save, updateExistingEvent, updateCalendarEvent } = setup(exportRecord());
    const refusal = new Error("service down");
    const rollback = new Error("Google did not answer");
    updateCalendarEvent.mockRejectedValueOnce(refusal);
    updateExistingEvent.mockImplementationOnce(async (external) => ({
      externalEventId: external.externalEventId ?? "",
      destinationCalendarId: null,
      missing: false,
    }));
    updateExistingEvent.mockRejectedValueOnce(rollback);
    const failure = await saveMovedEvent(save).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(CalendarAppleRollbackError);
    expect(failure).toMatchObject({
      name: "CalendarAppleRollbackError",
      message: ROLLBACK_FAILED_MESSAGE,
      originalError: refusal,
      rollbackError: rollback,
    });
  });
});
