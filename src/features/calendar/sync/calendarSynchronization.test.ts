import { installFakeShell } from "@/lib/desktop/testing";
import { installFakeService, json } from "@/test/fakeService";
import {
  EVENT,
  CONNECTIONS,
  GOOGLE_CALENDARS,
  desktopClient,
  mobileClient,
  resetClientsAroundEachTest,
} from "../testing/syncClients";
import * as sync from "./calendarSynchronization";

// Service requests go straight to the fake fetch; the shell's HTTP carriage is the transport's own concern.
vi.mock("@/lib/apiTransport", () => ({ transportFetch: (url: string, init: RequestInit) => window.fetch(url, init) }));

const { encodeProviderCalendarId: cal } = sync;

resetClientsAroundEachTest();

describe("in the desktop client", () => {
  it("never reaches the device calendar and lists only the provider calendars", async () => {
    const shell = desktopClient();
    installFakeService({
      "GET /calendar/synchronization/connections": () => json(200, CONNECTIONS),
      "GET /calendar/synchronization/google/calendars": () => json(200, GOOGLE_CALENDARS),
      "GET /calendar/synchronization/microsoft/calendars": () => json(409, { detail: "Microsoft is not connected." }),
    });
    expect(sync.isDeviceCalendarAvailable()).toBe(false);
    expect(await sync.getDeviceCalendarAuthorizationStatus()).toBe("unavailable");
    expect(await sync.requestDeviceCalendarAccess()).toEqual({ status: "unavailable", granted: false });
    const destinations = await sync.listCalendarDestinations();
    expect(destinations.map((d) => [d.id, d.title, d.provider, d.accountName])).toEqual([
      [cal("google", "primary"), "Dana", "google", "dana@gmail.test"],
      [cal("google", "crew@group"), "Crew", "google", "dana@gmail.test"],
    ]);
    const payload = sync.buildExternalEventPayload(EVENT, "device-calendar-1", null);
    await expect(sync.createExternalEvent(payload)).rejects.toThrow("Apple Calendar is not available on this device.");
    await expect(sync.updateExternalEvent(payload)).rejects.toThrow("Apple Calendar is not available on this device.");
    expect(await sync.deleteExternalEvent("device-event")).toEqual({ deleted: false, missing: true });
    expect(shell.commands()).toEqual([]);
  });

  it.each([
    [[], "notDetermined", false],
    [[{ provider: "google", connected: false, configured: true }], "notDetermined", false],
    [[{ provider: "microsoft", connected: true, configured: true }], "fullAccess", true],
  ])("access with connections %j is %s", async (connections, status, granted) => {
    desktopClient();
    installFakeService({ "GET /calendar/synchronization/connections": () => json(200, connections) });
    expect(await sync.getCalendarAccessStatus()).toBe(status);
    expect(await sync.requestCalendarAccess()).toEqual({ status, granted });
  });

  it("fails the listing with the last failure when nothing is left", async () => {
    desktopClient();
    installFakeService({
      "GET /calendar/synchronization/connections": () => json(200, CONNECTIONS.slice(0, 1)),
      "GET /calendar/synchronization/google/calendars": () => json(502, { detail: "Google did not answer." }),
    });
    await expect(sync.listCalendarDestinations()).rejects.toThrow("Google did not answer.");
  });

  it("treats a failed connection read as no providers", async () => {
    desktopClient();
    installFakeService({ "GET /calendar/synchronization/connections": () => json(500, { detail: "down" }) });
    expect(await sync.listCalendarDestinations()).toEqual([]);
    expect(await sync.getCalendarAccessStatus()).toBe("notDetermined");
  });
});

describe("a desktop shell without the desktop flag", () => {
  it("maps each bridge operation to its command with the payload under the key payload", async () => {
    const shell = installFakeShell((command) => {
      if (command === "native_calendar_authorization_status") return { status: "fullAccess" };
      if (command === "native_calendar_upsert_event")
        return { externalEventId: "dev-9", destinationCalendarId: "d1", missing: false };
      if (command === "native_calendar_delete_event") return Promise.reject("Apple Calendar is not available on this device.");
      return null;
    });
    expect(sync.isDeviceCalendarAvailable()).toBe(true);
    expect(await sync.getDeviceCalendarAuthorizationStatus()).toBe("fullAccess");
    const payload = sync.buildExternalEventPayload(EVENT, "d1", null);
    expect((await sync.createExternalEvent(payload)).externalEventId).toBe("dev-9");
    await expect(sync.deleteExternalEvent("dev-9")).rejects.toThrow("Apple Calendar is not available on this device.");
    expect(shell.calls).toEqual([
      { command: "native_calendar_authorization_status", args: {} },
      { command: "native_calendar_upsert_event", args: { payload } },
      { command: "native_calendar_delete_event", args: { payload: { externalEventId: "dev-9" } } },
    ]);
  });
});

describe("the device calendar of the mobile shell (fake plugin)", () => {
  it("lists device calendars first, guessing providers from their source", async () => {
    mobileClient({
      listWritableCalendars: async () => ({
        calendars: [
          { id: "d1", title: "Home", sourceTitle: "iCloud", color: "#f00" },
          { id: "d2", title: "Work", sourceTitle: "Gmail work", color: "#0f0" },
          { id: "d3", title: "Team", sourceTitle: "Exchange", color: "#00f", accountName: "me@corp" },
          { id: "d4", title: "Phone", sourceTitle: "Local", color: "#000", provider: "device" },
        ],
      }),
    });
    installFakeService({
      "GET /calendar/synchronization/connections": () => json(200, CONNECTIONS.slice(0, 1)),
      "GET /calendar/synchronization/google/calendars": () => json(200, GOOGLE_CALENDARS.slice(0, 1)),
    });
    const destinations = await sync.listCalendarDestinations();
    expect(destinations.map((d) => [d.id, d.provider, d.accountName])).toEqual([
      ["d1", "apple", "iCloud"],
      ["d2", "google", "Gmail work"],
      ["d3", "microsoft", "me@corp"],
      ["d4", "device", null],
      [cal("google", "primary"), "google", "dana@gmail.test"],
    ]);
  });

  it("calls back and goes on when the device refuses access", async () => {
    mobileClient({ listWritableCalendars: () => Promise.reject({ code: "EKErrorDomain 17" }) });
    installFakeService({ "GET /calendar/synchronization/connections": () => json(200, []) });
    const denied = vi.fn();
    expect(await sync.listCalendarDestinations(denied)).toEqual([]);
    expect(denied).toHaveBeenCalledOnce();
  });

  it.each<[unknown, string, string]>([
    [
      new Error("Calendar access denied"),
      "AppleCalendarPermissionError",
      "Apple Calendar access is turned off. Enable Apple Calendar Access to continue.",
    ],
    ["   ", "Error", "Apple Calendar event could not be created."],
    [{ message: "Disk full" }, "Error", "Disk full"],
    [{ code: "E_BUSY" }, "Error", "E_BUSY"],
    [{ message: "", code: "" }, "Error", "Apple Calendar event could not be created."],
  ])("turns the bridge failure %j into %s", async (failure, name, message) => {
    mobileClient({ upsertEvent: () => Promise.reject(failure) });
    const error = await sync.createExternalEvent(sync.buildExternalEventPayload(EVENT, "d1", null)).catch((e: Error) => e);
    expect(error).toMatchObject({ name, message });
    expect(sync.isCalendarPermissionError(error)).toBe(name === "AppleCalendarPermissionError");
  });

  it("names the device calendar on Android and asks for access through the plugin", async () => {
    mobileClient({ requestAccess: () => Promise.reject(""), authorizationStatus: async () => ({ status: "denied" }) }, "android");
    installFakeService({ "GET /calendar/synchronization/connections": () => json(200, CONNECTIONS.slice(0, 1)) });
    expect(sync.deviceCalendarName()).toBe("Device Calendar");
    expect(await sync.getDeviceCalendarAuthorizationStatus()).toBe("denied");
    await expect(sync.requestDeviceCalendarAccess()).rejects.toThrow("Device Calendar permission could not be requested.");
  });

  it("replaces a refused device grant by a connected provider", async () => {
    mobileClient({ requestAccess: async () => ({ status: "denied", granted: false }) });
    installFakeService({ "GET /calendar/synchronization/connections": () => json(200, CONNECTIONS.slice(0, 1)) });
    expect(await sync.requestCalendarAccess()).toEqual({ status: "fullAccess", granted: true });
  });

  it("writes and deletes device events through the plugin", async () => {
    const plugin = {
      upsertEvent: vi.fn(async () => ({ externalEventId: "dev-1", destinationCalendarId: "d1", missing: false })),
      deleteEvent: vi.fn(async () => ({ deleted: true, missing: false })),
    };
    mobileClient(plugin);
    const payload = sync.buildExternalEventPayload(EVENT, "d1", null);
    expect(await sync.createExternalEvent(payload)).toEqual({
      externalEventId: "dev-1",
      destinationCalendarId: "d1",
      missing: false,
    });
    expect(await sync.deleteExternalEvent("dev-1")).toEqual({ deleted: true, missing: false });
    expect(plugin.upsertEvent).toHaveBeenCalledWith(payload);
    expect(plugin.deleteEvent).toHaveBeenCalledWith({ externalEventId: "dev-1" });
  });
});

describe("destination groups", () => {
  const destination = (provider: string, sourceTitle: string, accountName: string | null, title = "Cal") =>
    ({ id: `${provider}-${title}`, title, sourceTitle, color: "#000", provider, accountName }) as sync.CalendarDestination;

  it.each([
    [destination("google", "Google", "dana@gmail.test"), "Google Calendar — dana@gmail.test"],
    [destination("microsoft", "Outlook", ""), "Microsoft Calendar — Outlook"],
    [destination("apple", "", null), "Apple Calendar"],
    [destination("device", "Local", "x"), "Device Calendar — Local"],
    [destination("device", "Device", null), "Device Calendar — Local"],
    [destination("device", "me@x.test", "me@x.test"), "Synchronized on this device — me@x.test"],
    [destination("device", " Work ", ""), "Work on this device"],
    [destination("device", "", null), "Synchronized on this device"],
  ])("%j is labelled %s", (item, label) => {
    expect(sync.destinationGroupLabel(item)).toBe(label);
  });

  it("orders groups and calendars and filters by title and label", () => {
    const items = [
      destination("microsoft", "Outlook", "m@x", "Zeta"),
      destination("google", "Google", "g@x", "beta"),
      destination("google", "Google", "g@x", "Alpha"),
    ];
    const groups = sync.groupCalendarDestinations(items);
    expect(groups.map((g) => [g.label, g.calendars.map((c) => c.title)])).toEqual([
      ["Google Calendar — g@x", ["Alpha", "beta"]],
      ["Microsoft Calendar — m@x", ["Zeta"]],
    ]);
    expect(sync.groupCalendarDestinations(items, "  MICROSOFT ").map((g) => g.label)).toEqual(["Microsoft Calendar — m@x"]);
    expect(sync.groupCalendarDestinations(items, "alp")[0].calendars.map((c) => c.title)).toEqual(["Alpha"]);
  });
});
