import { ApiError } from "@/lib/api";
import { installFakeService, json } from "@/test/fakeService";
import { EVENT, mobileClient, resetClientsAroundEachTest } from "../testing/syncClients";
import * as sync from "./calendarSynchronization";

// Service requests go straight to the fake fetch; the shell's HTTP carriage is the transport's own concern.
vi.mock("@/lib/apiTransport", () => ({ transportFetch: (url: string, init: RequestInit) => window.fetch(url, init) }));

const { encodeProviderCalendarId: cal, encodeProviderEventId: ev } = sync;

resetClientsAroundEachTest();

describe("event payload", () => {
  it.each([
    [{}, "2026-03-08T02:30:00[America/Denver]", "2026-03-08T03:30:15[America/Denver]"],
    [{ start_time: null }, "2026-03-08T09:00:00[America/Denver]", "2026-03-08T03:30:15[America/Denver]"],
    [{ all_day: true, end_date: "2026-03-09" }, "2026-03-08", "2026-03-09"],
    [
      { timezone: "America/Phoenix", start_date: "2026-11-01", start_time: "01:30" },
      "2026-11-01T01:30:00[America/Phoenix]",
      "2026-03-08T03:30:15[America/Phoenix]",
    ],
  ])("%j gives %s to %s", (changes, startDate, endDate) => {
    const payload = sync.buildExternalEventPayload({ ...EVENT, ...changes }, "dest", "ext");
    expect(payload).toMatchObject({
      calendarId: "dest",
      externalEventId: "ext",
      startDate,
      endDate,
      recurrenceRule: "FREQ=WEEKLY;BYDAY=MO",
    });
  });

  // The wall-clock text is the event's own; the device's zone never shifts it, across either change of clocks.
  it.each(["UTC", "America/Denver", "Pacific/Auckland", "Asia/Kolkata"])("is the same under TZ=%s", (zone) => {
    vi.stubEnv("TZ", zone);
    try {
      expect(sync.buildExternalEventPayload(EVENT, null, null).startDate).toBe("2026-03-08T02:30:00[America/Denver]");
      expect(sync.zonedDateTime("2026-11-01", "01:30", "America/Denver")).toBe("2026-11-01T01:30:00[America/Denver]");
    } finally {
      vi.unstubAllEnvs();
    }
  });
});

describe("replacement test", () => {
  const gA = cal("google", "A");
  const gB = cal("google", "B");
  const mA = cal("microsoft", "A");
  it.each<[string | null, string | null, string | null | undefined, boolean]>([
    [null, ev("google", "e", "A"), undefined, false],
    [gA, null, undefined, false],
    [mA, ev("google", "e", "A"), undefined, true],
    [gB, ev("google", "e", "A"), undefined, true],
    [gA, ev("google", "e", "A"), undefined, false],
    [gA, ev("google", "e", null), undefined, false],
    [gA, ev("google", "e", "A"), gB, true],
    [gA, ev("google", "e", "A"), gA, false],
    [gA, "device-event", undefined, true],
    ["device-cal", "device-event", undefined, false],
    ["device-cal", "device-event", "device-other", true],
  ])("calendar %s, event %s, previous %s: %s", (calendarId, externalEventId, previous, expected) => {
    expect(sync.needsExternalReplacement({ calendarId, externalEventId }, previous)).toBe(expected);
  });

  it("refuses to write across providers", async () => {
    const { requests } = installFakeService({});
    const payload = sync.buildExternalEventPayload(EVENT, mA, ev("google", "e", "A"));
    for (const write of [sync.createExternalEvent, sync.updateExternalEvent]) {
      await expect(write(payload)).rejects.toThrow(
        "Calendar provider changed or destination changed. Create a replacement without the previous calendar event identifier.",
      );
    }
    expect(requests).toEqual([]);
  });
});

describe("provider writes", () => {
  it.each([
    [
      "create in a calendar",
      cal("google", "crew@group"),
      null,
      false,
      "POST",
      { calendar_id: "crew@group", external_event_id: null },
    ],
    [
      "update in place",
      cal("google", "crew@group"),
      ev("google", "g-1", "crew@group"),
      true,
      "PUT",
      { calendar_id: "crew@group", external_event_id: "g-1" },
    ],
    [
      "update without a calendar",
      null,
      ev("microsoft", "m-1", "inbox"),
      true,
      "PUT",
      { calendar_id: "inbox", external_event_id: "m-1" },
    ],
  ])("%s", async (_name, calendarId, externalEventId, update, method, ids) => {
    const provider = sync.decodeProviderId(calendarId ?? externalEventId)!.provider;
    const { requests } = installFakeService({
      [`${method} /calendar/synchronization/${provider}/events`]: () =>
        json(200, { external_event_id: "new-id", missing: false }),
    });
    const payload = sync.buildExternalEventPayload(EVENT, calendarId, externalEventId);
    const result = await (update ? sync.updateExternalEvent : sync.createExternalEvent)(payload);
    expect(requests[0].body).toEqual({
      ...ids,
      title: "Roof inspection",
      notes: null,
      all_day: false,
      start_date: "2026-03-08T02:30:00[America/Denver]",
      end_date: "2026-03-08T03:30:15[America/Denver]",
      timezone: "America/Denver",
      recurrence_rule: "FREQ=WEEKLY;BYDAY=MO",
    });
    expect(result).toEqual({
      externalEventId: ev(provider, "new-id", ids.calendar_id),
      destinationCalendarId: cal(provider, ids.calendar_id),
      missing: false,
    });
  });

  it("answers an empty id and the payload's calendar when the provider returns none", async () => {
    installFakeService({
      "PUT /calendar/synchronization/google/events": () => json(200, { external_event_id: null, missing: true }),
    });
    const payload = sync.buildExternalEventPayload(EVENT, null, ev("google", "gone", null));
    expect(await sync.updateExternalEvent(payload)).toEqual({ externalEventId: "", destinationCalendarId: null, missing: true });
  });

  it("deletes a provider event with its calendar", async () => {
    const { requests } = installFakeService({
      "DELETE /calendar/synchronization/google/events/a%2Fb": () => json(200, { deleted: false, missing: true }),
    });
    expect(await sync.deleteExternalEvent(ev("google", "a/b", "crew@group"))).toEqual({ deleted: false, missing: true });
    expect(requests[0].search).toBe("?calendar_id=crew%40group");
  });

  it("tells a disconnected provider by the status 409", () => {
    const conflict = new ApiError("Connect Google first.", 409);
    expect(sync.isProviderDisconnectedError(conflict, "google")).toBe(true);
    expect(sync.isProviderDisconnectedError(conflict, null)).toBe(false);
    expect(sync.isProviderDisconnectedError(new ApiError("x", 500), "google")).toBe(false);
    const connections = [{ provider: "microsoft", connected: false, configured: true }] as const;
    expect(sync.isDestinationDisconnected(cal("microsoft", "x"), [...connections])).toBe(true);
    expect(sync.isDestinationDisconnected(cal("google", "x"), [...connections])).toBe(false);
    expect(sync.isDestinationDisconnected("device", [...connections])).toBe(false);
  });
});

describe("replacing an event", () => {
  const destination = cal("microsoft", "inbox");
  const previous = ev("google", "old", "primary");
  const created = { externalEventId: ev("microsoft", "new", "inbox"), destinationCalendarId: destination, missing: false };

  function operations(overrides: Partial<sync.ReplacementOperations> = {}) {
    const log: string[] = [];
    const ops: sync.ReplacementOperations = {
      createEvent: vi.fn(async (payload) => (log.push(`create ${payload.externalEventId}`), created)),
      persistReplacement: vi.fn(async (_result, ids) => void log.push(`persist ${ids.length}`)),
      restorePrevious: vi.fn(async () => void log.push("restore")),
      deleteEvent: vi.fn(
        async (id) => (log.push(`delete ${id === previous ? "old" : "new"}`), { deleted: true, missing: false }),
      ),
      ...overrides,
    };
    return { ops, log };
  }
  const payload = () => sync.buildExternalEventPayload(EVENT, destination, previous);

  it("creates, stores the link, then removes the old event", async () => {
    const { ops, log } = operations();
    expect(await sync.replaceExternalEvent(payload(), ops)).toBe(created);
    expect(log).toEqual(["create null", "persist 1", "delete old"]);
    expect(ops.persistReplacement).toHaveBeenCalledWith(created, [previous]);
  });

  it("removes an event created elsewhere without storing it", async () => {
    const { ops, log } = operations({
      createEvent: async () => ({ ...created, destinationCalendarId: cal("microsoft", "other") }),
    });
    await expect(sync.replaceExternalEvent(payload(), ops)).rejects.toThrow(
      "Calendar Synchronization did not create the event in the selected destination.",
    );
    expect(log).toEqual(["delete new"]);
  });

  it("restores the previous link and removes the new event when storing fails", async () => {
    const { ops, log } = operations({ persistReplacement: () => Promise.reject(new Error("stale version")) });
    await expect(sync.replaceExternalEvent(payload(), ops)).rejects.toThrow("stale version");
    expect(log).toEqual(["create null", "restore", "delete new"]);
  });

  it("keeps the new event when the previous link cannot be restored", async () => {
    const { ops, log } = operations({
      persistReplacement: () => Promise.reject(new Error("stale version")),
      restorePrevious: () => Promise.reject("offline"),
    });
    const error = await sync.replaceExternalEvent(payload(), ops).catch((e: Error) => e);
    expect(error).toBeInstanceOf(sync.CalendarProviderSwitchRollbackError);
    expect(error).toMatchObject({
      name: "CalendarProviderSwitchRollbackError",
      replacement: created,
      message: "Calendar provider switch failed (Error: stale version); the replacement link could not be rolled back (offline).",
    });
    expect(log).toEqual(["create null"]);
  });

  it("reports the removal failure of the new event in place of the first failure", async () => {
    const { ops } = operations({
      persistReplacement: () => Promise.reject(new Error("stale version")),
      deleteEvent: async () => ({ deleted: false, missing: false }),
    });
    await expect(sync.replaceExternalEvent(payload(), ops)).rejects.toThrow("The linked calendar event could not be deleted.");
  });

  it.each([
    [{ deleted: false, missing: true }, null],
    [{ deleted: false, missing: false }, "Error: The linked calendar event could not be deleted."],
    [new ApiError("Google did not answer.", 502), "Error: Google did not answer."],
  ])("after removing the old event answering %j fails with %s", async (answer, cause) => {
    const { ops } = operations({ deleteEvent: async () => (answer instanceof Error ? Promise.reject(answer) : answer) });
    const outcome = await sync.replaceExternalEvent(payload(), ops).catch((e: Error) => e);
    if (cause === null) return expect(outcome).toBe(created);
    expect(outcome).toBeInstanceOf(sync.CalendarDestinationCleanupError);
    expect(outcome).toMatchObject({
      name: "CalendarDestinationCleanupError",
      replacement: created,
      pendingCleanup: [previous],
      message: `The replacement is synchronized; original calendar cleanup needs retry: ${cause}`,
    });
  });
});

describe("connecting a provider and the default destination", () => {
  it("sends the page to the provider's https sign-in", async () => {
    const replace = vi.fn();
    vi.stubGlobal("location", { ...window.location, replace });
    const { requests } = installFakeService({
      "GET /calendar/synchronization/google/authorization-url": () =>
        json(200, { authorization_url: "https://accounts.provider.test/auth?x=1" }),
    });
    await sync.connectCalendarProvider("google");
    expect(requests[0].search).toBe("");
    expect(replace).toHaveBeenCalledWith("https://accounts.provider.test/auth?x=1");
  });

  it.each(["javascript:alert(1)", "http://accounts.provider.test/", "not a url"])("refuses the address %s", async (address) => {
    const replace = vi.fn();
    vi.stubGlobal("location", { ...window.location, replace });
    installFakeService({
      "GET /calendar/synchronization/microsoft/authorization-url": () => json(200, { authorization_url: address }),
    });
    await expect(sync.connectCalendarProvider("microsoft")).rejects.toThrow(
      "The calendar provider returned an invalid sign-in address.",
    );
    expect(replace).not.toHaveBeenCalled();
  });

  it("asks for the Android return inside the Android shell", async () => {
    mobileClient({}, "android");
    vi.stubGlobal("location", { ...window.location, replace: vi.fn() });
    const { requests } = installFakeService({
      "GET /calendar/synchronization/google/authorization-url": () => json(200, { authorization_url: "https://p.test/" }),
    });
    await sync.connectCalendarProvider("google");
    expect(requests[0].search).toBe("?return_client=android");
  });

  it("keeps the default destination under its key", () => {
    sync.writeDefaultDeviceDestination("dest-1");
    expect(localStorage.getItem("project-velmora-apple-calendar-destination")).toBe("dest-1");
    expect(sync.readDefaultDeviceDestination()).toBe("dest-1");
    sync.writeDefaultDeviceDestination("");
    expect(sync.readDefaultDeviceDestination()).toBeNull();
  });

  it("forwards the completion", async () => {
    const { requests } = installFakeService({
      "POST /calendar/synchronization/google/complete": () => json(200, { connected: true }),
    });
    await sync.completeCalendarProviderConnection("google", "code-1", "state-1");
    expect(requests[0].body).toEqual({ code: "code-1", state: "state-1" });
  });
});
