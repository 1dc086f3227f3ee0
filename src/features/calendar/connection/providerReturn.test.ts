// @vitest-environment node
import { calendarAccessMessage, deviceAccessOffMessage } from "./accessMessages";
import { readProviderReturn } from "./providerReturn";

const token = (payload: object) =>
  `h.${btoa(JSON.stringify(payload)).replace(/=+$/, "").replace(/\+/g, "-").replace(/\//g, "_")}.sig`;
const GOOGLE = token({ provider: "google", return_client: "web" });
const UNKNOWN = token({ provider: "yahoo" });

describe("provider return in the address", () => {
  it.each([
    ["a code in the query", `?code=c1&state=${GOOGLE}`, "", { provider: "google", code: "c1", error: null }],
    [
      "a code in the fragment with an empty query",
      "",
      `#code=c2&state=${GOOGLE}`,
      { provider: "google", code: "c2", error: null },
    ],
    ["an error", `?error=access_denied&state=${GOOGLE}`, "", { provider: "google", code: null, error: "access_denied" }],
    ["a query that wins over the fragment", `?code=q&state=${GOOGLE}`, `#code=f&state=${GOOGLE}`, { code: "q" }],
  ])("reads %s", (_name, search, hash, expected) => {
    expect(readProviderReturn(search, hash)).toMatchObject(expected);
  });

  it.each([
    ["a state naming no provider", `?code=c&state=${UNKNOWN}`, ""],
    ["a state that is no token", "?code=c&state=abc", ""],
    ["neither code nor error", `?state=${GOOGLE}`, ""],
    ["no state", "?code=c", ""],
    ["a fragment beside a query of its own", "?reminderId=1", `#code=c&state=${GOOGLE}`],
  ])("ignores %s", (_name, search, hash) => {
    expect(readProviderReturn(search, hash)).toBeNull();
  });
});

describe("access messages", () => {
  it.each([
    [
      "denied",
      "Apple Calendar",
      "Calendar Synchronization access is denied. For Apple Calendar, enable calendar access for VELMORA in device Settings.",
    ],
    ["restricted", "Apple Calendar", "Calendar Synchronization access is restricted on this device."],
    ["unavailable", "Apple Calendar", "Calendar Synchronization is not available in this environment."],
    [
      "notDetermined",
      "Device Calendar",
      "Connect Google or Microsoft Calendar, or grant Device Calendar access, before synchronizing this event.",
    ],
    ["writeOnly", "Apple Calendar", "VELMORA needs full Apple Calendar access to update and remove Apple-linked events."],
    ["writeOnly", "Device Calendar", "VELMORA needs full Device Calendar access to update and remove device-linked events."],
    ["unknown", "Apple Calendar", "Calendar Synchronization access could not be verified."],
  ])("%s on %s", (status, name, message) => {
    expect(calendarAccessMessage(status, name)).toBe(message);
  });

  it("names the device calendar when its access is off", () => {
    expect(deviceAccessOffMessage("Apple Calendar")).toBe(
      "Apple Calendar access is turned off. Enable Apple Calendar Access to use Apple calendars.",
    );
    expect(deviceAccessOffMessage("Device Calendar")).toBe(
      "Device Calendar access is turned off. Enable Device Calendar Access to use device calendars.",
    );
  });
});
