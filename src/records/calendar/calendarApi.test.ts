import { ApiError } from "@/lib/api";
import { installFakeService, json } from "@/test/fakeService";
import * as api from "./calendarApi";
import type { CalendarEventExport } from "./calendarRecords";

afterEach(() => vi.unstubAllGlobals());

describe("calendar requests", () => {
  const input = { title: "Walkthrough" } as never;
  const record = {
    provider: "google",
    destination_calendar_id: "cal",
    external_event_id: "ev",
    export_status: "exported",
    exported_event_version: 3,
    exported_at: "2026-12-01T10:00:00.000Z",
    last_error: null,
  } as CalendarEventExport;
  const { provider: _provider, ...recordWithoutProvider } = record;

  it.each<[string, () => Promise<unknown>, string, string, unknown]>([
    [
      "range",
      () => api.getCalendarRange("2026-12-01", "2027-01-10"),
      "GET /calendar",
      "?start=2026-12-01&end=2027-01-10",
      undefined,
    ],
    ["agenda", () => api.getCalendarAgenda("2026-12-13"), "GET /calendar/agenda", "?day=2026-12-13", undefined],
    ["reservations bare", () => api.getEquipmentReservations(), "GET /calendar/equipment-reservations", "", undefined],
    [
      "reservations empty start",
      () => api.getEquipmentReservations("", 0),
      "GET /calendar/equipment-reservations",
      "?business_id=0",
      undefined,
    ],
    [
      "reservations all",
      () => api.getEquipmentReservations("2026-12-01", 2, 7),
      "GET /calendar/equipment-reservations",
      "?start=2026-12-01&business_id=2&equipment_id=7",
      undefined,
    ],
    ["reservation delete", () => api.deleteEquipmentReservation(4), "DELETE /calendar/equipment-reservations/4", "", undefined],
    ["event create", () => api.createCalendarEvent(input), "POST /calendar/events", "", input],
    ["event read", () => api.getCalendarEvent(9), "GET /calendar/events/9", "", undefined],
    [
      "event update",
      () => api.updateCalendarEvent(9, { is_completed: true }),
      "PATCH /calendar/events/9",
      "",
      { is_completed: true },
    ],
    ["event delete", () => api.deleteCalendarEvent(9), "DELETE /calendar/events/9", "", undefined],
    [
      "task start",
      () => api.moveTaskStart(5, "2026-12-14"),
      "PATCH /field-notes/tasks/5/schedule",
      "",
      { scheduled_start: "2026-12-14", confirm_downstream_shift: false },
    ],
    [
      "task finish confirmed",
      () => api.moveTaskFinish(5, "2026-12-18", true),
      "PATCH /field-notes/tasks/5/schedule",
      "",
      { scheduled_finish: "2026-12-18", confirm_downstream_shift: true },
    ],
    [
      "export write",
      () => api.upsertCalendarEventExport(9, "google", record),
      "PUT /calendar/events/9/exports/google",
      "",
      recordWithoutProvider,
    ],
    ["export delete", () => api.deleteEventExport(9, "microsoft"), "DELETE /calendar/events/9/exports/microsoft", "", undefined],
    ["connections", () => api.getProviderConnections(), "GET /calendar/synchronization/connections", "", undefined],
    [
      "authorization web",
      () => api.getProviderAuthorizationUrl("google"),
      "GET /calendar/synchronization/google/authorization-url",
      "",
      undefined,
    ],
    [
      "authorization other client",
      () => api.getProviderAuthorizationUrl("google", "ios"),
      "GET /calendar/synchronization/google/authorization-url",
      "",
      undefined,
    ],
    [
      "authorization android",
      () => api.getProviderAuthorizationUrl("microsoft", "android"),
      "GET /calendar/synchronization/microsoft/authorization-url",
      "?return_client=android",
      undefined,
    ],
    [
      "complete",
      () => api.completeProviderConnection("google", "c0de", "st.ate"),
      "POST /calendar/synchronization/google/complete",
      "",
      { code: "c0de", state: "st.ate" },
    ],
    ["calendars", () => api.getProviderCalendars("google"), "GET /calendar/synchronization/google/calendars", "", undefined],
    [
      "provider create",
      () => api.saveProviderEvent("google", input, false),
      "POST /calendar/synchronization/google/events",
      "",
      input,
    ],
    [
      "provider update",
      () => api.saveProviderEvent("google", input, true),
      "PUT /calendar/synchronization/google/events",
      "",
      input,
    ],
    [
      "provider delete encoded",
      () => api.deleteProviderEvent("google", "a/b#c", "primary@x"),
      "DELETE /calendar/synchronization/google/events/a%2Fb%23c",
      "?calendar_id=primary%40x",
      undefined,
    ],
    [
      "provider delete no calendar",
      () => api.deleteProviderEvent("microsoft", "ev", ""),
      "DELETE /calendar/synchronization/microsoft/events/ev",
      "",
      undefined,
    ],
  ])("%s", async (_name, call, key, search, body) => {
    const { requests } = installFakeService({ [key]: () => json(200, {}) });
    await call();
    expect(requests).toEqual([{ key, search, body }]);
  });

  it("passes the service's error unchanged", async () => {
    installFakeService({
      "GET /calendar/synchronization/microsoft/calendars": () => json(409, { detail: "Connect Microsoft first." }),
    });
    const failure = await api.getProviderCalendars("microsoft").catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ status: 409, message: "Connect Microsoft first." });
  });
});

describe("range normalisation", () => {
  it.each([[{ project_tasks: null, lead_follow_ups: { a: 1 } }], [{ lead_follow_ups: "none" }], [{}]])(
    "gives lists for tasks and follow-ups of %j",
    (answer) => {
      const range = api.normalizeCalendarRange(answer);
      expect(range.project_tasks).toEqual([]);
      expect(range.lead_follow_ups).toEqual([]);
      expect(range.calendar_events).toEqual([]);
    },
  );

  it("passes other families unchanged", () => {
    const events = [{ id: 1 }];
    const range = api.normalizeCalendarRange({ calendar_events: events, projects: [{ id: 2 }], project_tasks: [{ id: 3 }] });
    expect(range.calendar_events).toBe(events);
    expect(range.project_tasks).toEqual([{ id: 3 }]);
    expect(range.projects).toEqual([{ id: 2 }]);
  });

  it("keeps an answer with every family in place as it came, and never changes one it completes", () => {
    const whole = Object.fromEntries(api.RANGE_FAMILIES.map((family) => [family, []]));
    expect(api.normalizeCalendarRange(whole)).toBe(whole);

    const partial = Object.freeze({ calendar_events: [] });
    expect(api.normalizeCalendarRange(partial)).not.toBe(partial);
  });
});

describe("current export", () => {
  const exp = (provider: string, exported_at: string | null) => ({ provider, exported_at }) as CalendarEventExport;

  it.each([
    ["latest wins", [exp("google", "2026-01-01T00:00:00Z"), exp("microsoft", "2026-02-01T00:00:00Z")], 1],
    ["never exported comes last", [exp("google", null), exp("apple", "2026-02-01T00:00:00Z")], 1],
    ["earlier on a tie", [exp("google", "2026-02-01T00:00:00Z"), exp("microsoft", "2026-02-01T00:00:00Z")], 0],
    ["both never exported", [exp("microsoft", null), exp("google", null)], 0],
    ["other words never current", [exp("outlook", "2027-01-01T00:00:00Z"), exp("google", null)], 1],
    ["none", [exp("ical", "2026-01-01T00:00:00Z")], -1],
  ])("%s", (_name, exports, index) => {
    const current = api.currentCalendarExport({ exports });
    expect(current).toBe(index === -1 ? null : exports[index]);
  });
});

describe("event keys", () => {
  it.each([
    [{ id: 4, start_date: "2026-12-01", end_date: "2026-12-02", occurrence: null }, "4:2026-12-01:2026-12-02"],
    [
      {
        id: 4,
        start_date: "2026-12-01",
        end_date: "2026-12-01",
        occurrence: { is_recurring: true, occurrence_id: "4:2026-12-01", start_date: "2026-12-01" },
      },
      "4:2026-12-01",
    ],
    [
      {
        id: 4,
        start_date: "2026-12-01",
        end_date: "2026-12-01",
        occurrence: { is_recurring: false, occurrence_id: "x", start_date: "2026-12-01" },
      },
      "4:2026-12-01:2026-12-01",
    ],
  ])("%j is %s", (event, key) => {
    expect(api.calendarEventKey(event)).toBe(key);
  });
});
