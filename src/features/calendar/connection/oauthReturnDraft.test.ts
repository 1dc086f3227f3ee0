import { defaultEventDraft } from "../lib/eventDraft";
import { makeEvent } from "../testing/calendarFixtures";
import {
  OAUTH_RETURN_STORAGE_KEY,
  clearOAuthReturnDraft,
  readOAuthReturnDraft,
  storeOAuthReturnDraft,
  type CalendarOAuthReturnValue,
} from "./oauthReturnDraft";

const NOW = Date.parse("2026-03-10T18:00:00Z");
const draft = defaultEventDraft({ date: "2026-03-10", businesses: [], defaultBusinessId: 10, personalColor: "#28534f" });
const VALUE: CalendarOAuthReturnValue = {
  provider: "google",
  panel: { mode: "create", date: "2026-03-10", requestId: 4 },
  draft: { ...draft, title: "Typed before leaving" },
  synchronizationEnabled: true,
  destinationCalendarId: null,
};

function stored(record: unknown) {
  sessionStorage.setItem(OAUTH_RETURN_STORAGE_KEY, typeof record === "string" ? record : JSON.stringify(record));
}

beforeEach(() => {
  sessionStorage.clear();
  localStorage.clear();
});

describe("provider-return record", () => {
  it("keeps the draft in the tab's session storage and gives it back within 15 minutes", () => {
    vi.spyOn(Date, "now").mockReturnValue(NOW);
    storeOAuthReturnDraft(VALUE);
    vi.restoreAllMocks();
    expect(localStorage.getItem(OAUTH_RETURN_STORAGE_KEY)).toBeNull();
    expect(readOAuthReturnDraft("google", NOW + 15 * 60 * 1000)).toEqual(VALUE);
    expect(readOAuthReturnDraft(null, NOW)).toEqual(VALUE);
  });

  const record = (changes: Record<string, unknown> = {}, value: Record<string, unknown> = {}) => ({
    version: 1,
    storedAt: NOW,
    ...changes,
    value: { ...VALUE, ...value },
  });

  it.each([
    ["16 minutes old", record({ storedAt: NOW - 16 * 60 * 1000 }), "google"],
    ["of version 2", record({ version: 2 }), "google"],
    ["without a time", record({ storedAt: "yesterday" }), "google"],
    ["for the other provider", record(), "microsoft"],
    ["of an unknown provider", record({}, { provider: "apple" }), null],
    ["with a checkbox that is not a boolean", record({}, { synchronizationEnabled: "yes" }), null],
    ["with a destination that is not text", record({}, { destinationCalendarId: 7 }), null],
    ["with an edit panel without its event", record({}, { panel: { mode: "edit", eventId: 3, requestId: 1 } }), null],
    ["with a create panel without a date", record({}, { panel: { mode: "create", requestId: 1 } }), null],
    [
      "with a request id that is not an integer",
      record({}, { panel: { mode: "create", date: "2026-03-10", requestId: 1.5 } }),
      null,
    ],
    ["with a draft whose title is not text", record({}, { draft: { ...draft, title: null } }), null],
    [
      "with weekdays that are not texts",
      record({}, { draft: { ...draft, recurrence: { ...draft.recurrence, weekdays: [1] } } }),
      null,
    ],
  ])("removes and ignores a record %s", (_name, value, expected) => {
    stored(value);
    expect(readOAuthReturnDraft(expected as "google" | "microsoft" | null, NOW)).toBeNull();
    expect(sessionStorage.getItem(OAUTH_RETURN_STORAGE_KEY)).toBeNull();
  });

  it("takes an edit panel with its event and does not examine the reminder fields", () => {
    stored(
      record(
        {},
        {
          panel: { mode: "edit", eventId: 3, event: makeEvent({ id: 3 }), requestId: 2 },
          draft: { ...draft, reminder_minutes: "x" },
        },
      ),
    );
    expect(readOAuthReturnDraft("google", NOW)?.panel).toMatchObject({ mode: "edit", eventId: 3 });
  });

  it("removes text that does not parse from both storages, and clearing removes both", () => {
    stored("{not json");
    localStorage.setItem(OAUTH_RETURN_STORAGE_KEY, "{}");
    expect(readOAuthReturnDraft(null, NOW)).toBeNull();
    expect(sessionStorage.getItem(OAUTH_RETURN_STORAGE_KEY)).toBeNull();
    expect(localStorage.getItem(OAUTH_RETURN_STORAGE_KEY)).toBeNull();
    stored(record());
    localStorage.setItem(OAUTH_RETURN_STORAGE_KEY, "x");
    clearOAuthReturnDraft();
    expect(sessionStorage.length + localStorage.length).toBe(0);
  });
});
