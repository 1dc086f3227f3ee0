// @vitest-environment node
import {
  PROVIDER_ID_PREFIX,
  calendarIdProvider,
  decodeProviderId,
  encodeProviderCalendarId,
  encodeProviderEventId,
  formatCleanupMarker,
  parseCleanupMarker,
} from "./calendarIds";

const raw = (object: unknown) => PROVIDER_ID_PREFIX + encodeURIComponent(JSON.stringify(object));

describe("provider-encoded ids", () => {
  it("writes provider, id and calendar in this order, URI-encoded", () => {
    expect(encodeProviderCalendarId("google", "team@group")).toBe(
      "velmora-calendar:v1:%7B%22provider%22%3A%22google%22%2C%22id%22%3A%22team%40group%22%7D",
    );
    expect(encodeProviderEventId("microsoft", "AAMk/1=", null)).toBe(
      raw({ provider: "microsoft", id: "AAMk/1=", calendarId: null }),
    );
  });

  it.each([
    [encodeProviderEventId("google", "ev 1", "cal#2"), { provider: "google", id: "ev 1", calendarId: "cal#2" }],
    [encodeProviderCalendarId("microsoft", "inbox"), { provider: "microsoft", id: "inbox", calendarId: null }],
    [raw({ provider: "apple", id: "x" }), null],
    [raw({ provider: "google", id: 42 }), null],
    [raw(["google", "x"]), null],
    [PROVIDER_ID_PREFIX + "%7Bbroken", null],
    [PROVIDER_ID_PREFIX + "%E0%A4%A", null],
    ["device-calendar-id", null],
    ["", null],
    [null, null],
  ])("%j decodes to %j", (id, decoded) => {
    expect(decodeProviderId(id)).toEqual(decoded);
    expect(calendarIdProvider(id)).toBe(decoded?.provider ?? "apple");
  });
});

describe("cleanup markers", () => {
  it.each([
    [[], null],
    [["a", "b", "a"], 'velmora-calendar-cleanup:v1:["a","b"]'],
    [["x/y"], 'velmora-calendar-cleanup:v1:["x/y"]'],
  ])("%j is %j", (ids, marker) => {
    expect(formatCleanupMarker(ids)).toBe(marker);
    if (marker) expect(parseCleanupMarker(marker)).toEqual([...new Set(ids)]);
  });

  it.each([
    [null, []],
    ["Provider refused", []],
    ['velmora-calendar-cleanup:v1:{"a":1}', []],
    ["velmora-calendar-cleanup:v1:[broken", []],
    ['velmora-calendar-cleanup:v1:["a","",3,null,"b"]', ["a", "b"]],
  ])("%j parses to %j", (text, ids) => {
    expect(parseCleanupMarker(text)).toEqual(ids);
  });
});
