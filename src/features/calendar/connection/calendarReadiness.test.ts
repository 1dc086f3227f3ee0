import { installFakeService, json } from "@/test/fakeService";
import { DEFAULT_DESTINATION_STORAGE_KEY, encodeProviderCalendarId } from "../sync/calendarSynchronization";
import { mobileClient, resetClientsAroundEachTest } from "../testing/syncClients";
import { NO_DESTINATIONS_MESSAGE, checkCalendarReadiness } from "./calendarReadiness";

const connection = (provider: string, connected: boolean, configured = true) => ({ provider, connected, configured });
const CALENDAR = {
  id: "AAMkCalendar",
  title: "Calendar",
  source_title: "Outlook",
  color: "#0078d4",
  account_name: "ann@example.test",
};
const TEAM = { ...CALENDAR, id: "AAMkTeam", title: "Team" };

function service(connections: unknown[], calendars: unknown[] = []) {
  return installFakeService({
    "GET /calendar/synchronization/connections": () => json(200, connections),
    "GET /calendar/synchronization/microsoft/calendars": () => json(200, calendars),
  });
}

beforeEach(() => localStorage.clear());

// The desktop client: no device calendar, so only connected providers make destinations.
describe("readiness check in the desktop client", () => {
  it.each([
    [
      "nothing configured",
      [connection("google", false, false), connection("microsoft", false, false)],
      [],
      // No device access to offer here, and nothing failed: nothing to synchronize to.
      { ready: false, status: "notDetermined", destinations: [], message: null, nothingToSyncTo: true },
    ],
    [
      "a provider configured but not connected",
      [connection("google", false), connection("microsoft", false, false)],
      [],
      { ready: false, status: "notDetermined", destinations: [], message: null, nothingToSyncTo: true },
    ],
    [
      "a connected provider with calendars",
      [connection("google", false), connection("microsoft", true)],
      [CALENDAR, TEAM],
      { ready: true, status: "fullAccess", message: null },
    ],
    [
      "a connected provider without calendars",
      [connection("google", false, false), connection("microsoft", true)],
      [],
      { ready: false, status: "fullAccess", destinations: [], message: NO_DESTINATIONS_MESSAGE },
    ],
    [
      "a connected provider without calendars but another to connect",
      [connection("google", false), connection("microsoft", true)],
      [],
      { ready: false, status: "fullAccess", destinations: [], message: null },
    ],
  ])("%s", async (_name, connections, calendars, expected) => {
    service(connections, calendars);
    const outcome = await checkCalendarReadiness(true, "Apple Calendar");
    expect(outcome).toMatchObject({ ...expected, connections });
  });

  it("lists a connected account's calendars under encoded ids and chooses the stored default among them", async () => {
    const team = encodeProviderCalendarId("microsoft", "AAMkTeam");
    localStorage.setItem(DEFAULT_DESTINATION_STORAGE_KEY, team);
    service([connection("microsoft", true)], [CALENDAR, TEAM]);
    const outcome = await checkCalendarReadiness(false, "Apple Calendar");
    expect(outcome.destinations?.map((destination) => [destination.id, destination.title])).toEqual([
      [encodeProviderCalendarId("microsoft", "AAMkCalendar"), "Calendar"],
      [team, "Team"],
    ]);
    expect(outcome.destinationId).toBe(team);
  });

  it("counts an unreadable connection list as none and reports a failing calendar list", async () => {
    installFakeService({ "GET /calendar/synchronization/connections": () => json(500, { detail: "down" }) });
    expect(await checkCalendarReadiness(true, "Apple Calendar")).toMatchObject({
      ready: false,
      status: "notDetermined",
      connections: [],
    });
    installFakeService({
      "GET /calendar/synchronization/connections": () => json(200, [connection("microsoft", true)]),
      "GET /calendar/synchronization/microsoft/calendars": () => json(500, { detail: "Provider timed out." }),
    });
    expect(await checkCalendarReadiness(true, "Apple Calendar")).toMatchObject({
      ready: false,
      status: "unknown",
      message: "Provider timed out.",
    });
  });
});

// Where a device calendar exists, the check keeps asking for its access.
describe("readiness check in the mobile shell", () => {
  resetClientsAroundEachTest();

  it("with no connected account asks for device access and says so when it stays undecided", async () => {
    const requestAccess = vi.fn(async () => ({ status: "notDetermined", granted: false }));
    mobileClient({ authorizationStatus: async () => ({ status: "notDetermined" }), requestAccess });
    service([connection("google", false, false), connection("microsoft", false, false)]);
    const outcome = await checkCalendarReadiness(true, "Apple Calendar");
    expect(requestAccess).toHaveBeenCalled();
    expect(outcome).toMatchObject({
      ready: false,
      status: "notDetermined",
      message: "Connect Google or Microsoft Calendar, or grant Apple Calendar access, before synchronizing this event.",
    });
    expect(outcome.nothingToSyncTo).toBeUndefined();
  });
});
