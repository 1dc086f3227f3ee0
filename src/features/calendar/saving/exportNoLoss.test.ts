/**
 * The export step against the stand-in: a failure injected at each of its
 * service calls leaves the event saved and its record naming every external
 * event still to be removed, and the next save ends with exactly one external
 * copy in the provider. Timed events keep their wall-clock times across the
 * daylight-saving changes.
 */
import { startStandIn } from "../testing/standIn";
import {
  type CalendarEvent,
  type CalendarEventInput,
  createCalendarEvent,
  currentCalendarExport,
  getCalendarEvent,
  updateCalendarEvent,
} from "@/records/calendar";
import { checkCalendarReadiness } from "../connection/calendarReadiness";
import { decodeProviderId, encodeProviderCalendarId, parseCleanupMarker } from "../sync/calendarSynchronization";
import { exportSavedEvent, serviceExportOperations, type ExportContext, type ExportOperations } from "./eventExport";

const OWNER = "demo@velmora.test";
const PRIMARY = encodeProviderCalendarId("google", "primary");
const CREW = encodeProviderCalendarId("google", "crew-schedule@group.calendar.google.test");
let standIn: Awaited<ReturnType<typeof startStandIn>>;

async function control(path: string, body?: unknown) {
  await standIn.fetch(`${standIn.origin}/__control${path}`, {
    method: body === undefined ? "DELETE" : "POST",
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
}

async function providerEvents(): Promise<
  Array<{ external_id: string; calendar_id: string; title: string; start_date: string; end_date: string }>
> {
  const answer = await standIn.fetch(`${standIn.origin}/api/v1/__test__/calendar-providers/google/events?email=${OWNER}`);
  return (
    (await answer.json()) as {
      events: Array<{ external_id: string; calendar_id: string; title: string; start_date: string; end_date: string }>;
    }
  ).events;
}

const copiesOf = async (title: string) => (await providerEvents()).filter((event) => event.title === title);

beforeAll(async () => {
  standIn = await startStandIn(OWNER);
});
afterAll(() => standIn.stop());
afterEach(() => control("/faults"));

/** The page's side of the export step, with the real readiness check and service writes. */
function pageContext(destination: string, operations: ExportOperations = serviceExportOperations): ExportContext {
  let chosen: string | null = destination;
  let lastMessage: string | null = null;
  return {
    available: () => true,
    enabled: () => true,
    destinationId: () => chosen,
    deviceName: "Apple Calendar",
    ensureCalendarReady: async (requestAccess) => {
      const outcome = await checkCalendarReadiness(requestAccess, "Apple Calendar");
      lastMessage = outcome.message;
      return outcome.ready;
    },
    lastReadinessMessage: () => lastMessage,
    chooseDestination: (id) => void (chosen = id),
    setWarning: () => undefined,
    setPanelMessage: () => undefined,
    setStatus: () => undefined,
    reloadConnections: async () => undefined,
    refresh: async () => undefined,
    operations,
  };
}

type Kind = "create" | "write" | "delete";
const FAULT_PATHS: Record<Kind, { path: string; method: string }> = {
  create: { path: "/api/v1/calendar/synchronization/google/events", method: "POST" },
  write: { path: "/api/v1/calendar/events/:id/exports/:provider", method: "PUT" },
  delete: { path: "/api/v1/calendar/synchronization/google/events/:externalId", method: "DELETE" },
};

/** The service's operations, with the stand-in told to fail the n-th call of one kind. */
function failingAt(kind: Kind, nth: number): ExportOperations {
  const seen: Record<Kind, number> = { create: 0, write: 0, delete: 0 };
  const arm = async (current: Kind) => {
    seen[current] += 1;
    if (current === kind && seen[current] === nth)
      await control("/faults", { ...FAULT_PATHS[kind], mode: "respond", status: 500 });
  };
  return {
    ...serviceExportOperations,
    createEvent: async (payload) => (await arm("create"), serviceExportOperations.createEvent(payload)),
    writeExport: async (...args) => (await arm("write"), serviceExportOperations.writeExport(...args)),
    deleteEvent: async (id) => (await arm("delete"), serviceExportOperations.deleteEvent(id)),
  };
}

let counter = 0;
function eventInput(changes: Partial<CalendarEventInput> = {}): CalendarEventInput {
  counter += 1;
  return {
    reminder_minutes: 15,
    reminder_time: "08:00",
    category: "business",
    business_id: 2,
    project_id: null,
    title: `Export check ${counter}`,
    event_type: "general",
    start_date: "2026-12-15",
    end_date: "2026-12-15",
    all_day: false,
    start_time: "09:30",
    end_time: "10:30",
    timezone: "America/Denver",
    personal_color: null,
    recurrence_rule: null,
    notes: null,
    ...changes,
  };
}

/** Saves the event through an update and runs the export step, as the page does. */
async function saveAndExport(event: CalendarEvent, destination: string, operations?: ExportOperations): Promise<CalendarEvent> {
  const saved = await updateCalendarEvent(event.id, { notes: `saved ${Date.now()}` });
  await exportSavedEvent(saved, event, pageContext(destination, operations));
  return getCalendarEvent(event.id);
}

describe("no external copy is lost when a step fails", () => {
  it.each([
    ["the creation of the new copy", "create", 1],
    ["the record naming the new copy", "write", 1],
    ["the removal of the old copy", "delete", 1],
    ["the record's final write", "write", 2],
  ] as const)("moving to another calendar, failing %s", async (_name, kind, nth) => {
    const first = await createCalendarEvent(eventInput());
    await exportSavedEvent(first, null, pageContext(PRIMARY));
    const exportedOnce = await getCalendarEvent(first.id);
    expect(await copiesOf(first.title)).toHaveLength(1);

    const afterFailure = await saveAndExport(exportedOnce, CREW, failingAt(kind, nth));
    const record = currentCalendarExport(afterFailure)!;
    // The injected failure shows in the record: it is not a finished export.
    expect(record.export_status === "exported" && record.last_error === null).toBe(false);
    const named = [record.external_event_id, ...parseCleanupMarker(record.last_error)].map((id) => decodeProviderId(id)?.id);
    // Every copy the provider still holds is named by the record, as its link or to be removed.
    for (const copy of await copiesOf(first.title)) expect(named).toContain(copy.external_id);

    const settled = currentCalendarExport(await saveAndExport(afterFailure, CREW))!;
    expect(settled).toMatchObject({ export_status: "exported", last_error: null, destination_calendar_id: CREW });
    const copies = await copiesOf(first.title);
    expect(copies).toHaveLength(1);
    expect(copies[0].calendar_id).toBe("crew-schedule@group.calendar.google.test");
  });

  it("a new event whose first record fails keeps its copy listed and ends with one copy", async () => {
    const event = await createCalendarEvent(eventInput());
    await exportSavedEvent(event, null, pageContext(PRIMARY, failingAt("write", 1)));
    const failed = await getCalendarEvent(event.id);
    expect(parseCleanupMarker(currentCalendarExport(failed)!.last_error)).toHaveLength(1);
    await saveAndExport(failed, PRIMARY);
    expect(await copiesOf(event.title)).toHaveLength(1);
  });
});

describe("daylight saving", () => {
  it.each([
    ["before spring forward", "2026-03-07"],
    ["on spring forward", "2026-03-08"],
    ["on fall back", "2026-11-01"],
    ["after fall back", "2026-11-02"],
  ])("a timed event %s keeps its wall-clock times in the provider", async (_name, day) => {
    const event = await createCalendarEvent(
      eventInput({ start_date: day, end_date: day, start_time: "08:30", end_time: "17:15" }),
    );
    await exportSavedEvent(event, null, pageContext(PRIMARY));
    const [copy] = await copiesOf(event.title);
    expect([copy.start_date, copy.end_date]).toEqual([`${day}T08:30:00[America/Denver]`, `${day}T17:15:00[America/Denver]`]);
  });
});
