import {
  projectsStorageKeys,
  readCalendarPreferences,
  readStoredPositiveInteger,
  writeCalendarPreferences,
} from "./userPreferencesStorage";

const KEY = "project-velmora-calendar-preferences:ann%40example.com";

beforeEach(() => localStorage.clear());

describe("calendar preferences", () => {
  it.each([
    ["nothing stored", undefined, { view: "month", projects: null }],
    ["invalid JSON", "{oops", { view: "month", projects: null }],
    ["a JSON text instead of an object", '"week"', { view: "month", projects: null }],
    [
      "repeated workspaces, first-seen order",
      { view: "week", workspaces: ["personal", "business:7", "personal"], projects: ["3", "3", "12"] },
      { view: "week", workspaces: ["personal", "business:7"], projects: ["3", "12"] },
    ],
    [
      "a business number with a leading zero drops the field",
      { workspaces: ["personal", "business:07"] },
      { view: "month", projects: null },
    ],
    ["a project list holding 0 reads as null", { view: "day", projects: ["5", "0"] }, { view: "day", projects: null }],
    ["an empty project list reads as null", { projects: [] }, { view: "month", projects: null }],
    ["an unknown view falls back", { view: "year", workspaces: [] }, { view: "month", workspaces: [], projects: null }],
  ])("reads %s", (_name, stored, expected) => {
    if (stored !== undefined) localStorage.setItem(KEY, typeof stored === "string" ? stored : JSON.stringify(stored));
    expect(readCalendarPreferences("  Ann@Example.com ")).toEqual(expected);
  });

  it("takes the fallback view from the unsuffixed view key", () => {
    localStorage.setItem("project-velmora-calendar-view", "day");
    expect(readCalendarPreferences("ann@example.com").view).toBe("day");
    localStorage.setItem(KEY, JSON.stringify({ view: "bogus" }));
    expect(readCalendarPreferences("ann@example.com").view).toBe("day");
  });

  it("round-trips a written record under the per-user key", () => {
    writeCalendarPreferences("Ann@example.com", { view: "week", workspaces: ["business:2"], projects: ["9"] });
    expect(JSON.parse(localStorage.getItem(KEY)!)).toEqual({ view: "week", workspaces: ["business:2"], projects: ["9"] });
    expect(readCalendarPreferences("ann@example.com")).toEqual({ view: "week", workspaces: ["business:2"], projects: ["9"] });
  });

  it("degrades to the default when storage refuses access", () => {
    const spy = vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new DOMException("denied", "SecurityError");
    });
    try {
      expect(readCalendarPreferences("ann@example.com")).toEqual({ view: "month", projects: null });
      expect(readStoredPositiveInteger("k")).toBeNull();
    } finally {
      spy.mockRestore();
    }
  });
});

describe("projects storage", () => {
  it("builds the per-user keys from the encoded e-mail", () => {
    expect(projectsStorageKeys(" Ann+X@Example.com ")).toEqual({
      workspace: "project-velmora-field-notes-workspace:ann%2Bx%40example.com",
      project: "project-velmora-active-project:ann%2Bx%40example.com",
    });
  });

  it.each([
    ["12", 12],
    ["0", null],
    ["-3", null],
    ["2.5", null],
    ["abc", null],
    ["", null],
    ["9007199254740993", null],
  ])("reads %j as %s", (stored, expected) => {
    localStorage.setItem("k", stored);
    expect(readStoredPositiveInteger("k")).toBe(expected);
  });

  it("reads a missing key as null", () => {
    expect(readStoredPositiveInteger("missing")).toBeNull();
  });
});
