// @vitest-environment node
import type { Business } from "@/records/businesses";
import {
  businessEditRequest,
  draftFromBusiness,
  initialsFromName,
  isValidHoursPerWorkday,
  newBusinessDraft,
  newBusinessRequest,
} from "./businessDraft";

describe("hours per workday", () => {
  it.each([
    ["0.25", true],
    ["7.5", true],
    ["8", true],
    ["24", true],
    [" 9.75 ", true],
    ["0", false],
    ["-1", false],
    ["24.25", false],
    ["7.3", false],
    ["", false],
    ["   ", false],
    ["abc", false],
    ["Infinity", false],
  ])("%j is valid: %s", (text, valid) => {
    expect(isValidHoursPerWorkday(text)).toBe(valid);
  });
});

describe("initials from a name", () => {
  it.each([
    ["blue ridge roofing", "BR"],
    ["acme", "A"],
    ["  summit \t\n roofing  co ", "SR"],
    ["", ""],
    ["   ", ""],
    ["émile bâtiment", "ÉB"],
    // "e" followed by a combining acute accent stays one character with its accent.
    ["e\u0301cole nord", "E\u0301N"],
    ["🔨 hammer works", "🔨H"],
    ["👷‍♀️ crew", "👷‍♀️C"],
    ["🇨🇦 maple decks", "🇨🇦M"],
    ["𝒜lpha beta", "𝒜B"],
  ])("%j gives %j", (name, initials) => {
    expect(initialsFromName(name)).toBe(initials);
  });
});

const stored = (fields: Partial<Business>): Business => ({
  id: 7,
  name: "Canyon Remodeling",
  icon: "CR",
  color: "#b5652b",
  logo_url: null,
  timezone: "America/Phoenix",
  work_days: [1, 2, 3, 4, 5, 6],
  hours_per_workday: 9,
  workers_comp_tracking_enabled: false,
  is_personal: false,
  apple_calendar_id: null,
  apple_calendar_name: null,
  lead_calendar_sync_state: null,
  ...fields,
});

describe("business form values", () => {
  it("starts a new business on weekdays, 8 hours, the default colour and a valid zone", () => {
    const draft = newBusinessDraft();
    expect(draft).toMatchObject({
      name: "",
      icon: "",
      color: "#28534f",
      logo_url: "",
      work_days: [1, 2, 3, 4, 5],
      hours_per_workday: "8",
    });
    expect(draft.timezone).not.toBe("");
    draft.work_days.push(6);
    expect(newBusinessDraft().work_days).toEqual([1, 2, 3, 4, 5]);
  });

  it.each([
    ["an empty list", [], [1, 2, 3, 4, 5]],
    ["a day outside 0 to 6", [1, 9], [1, 2, 3, 4, 5]],
    ["repeats out of order", [6, 0, 6], [0, 6]],
  ])("edits stored work days with %s as %j", (_case, workDays, expected) => {
    expect(draftFromBusiness(stored({ work_days: workDays })).work_days).toEqual(expected);
  });

  it("edits a missing hours figure as 8 and a missing logo as the empty text", () => {
    const draft = draftFromBusiness(stored({ hours_per_workday: undefined as unknown as number, logo_url: null }));
    expect([draft.hours_per_workday, draft.logo_url]).toEqual(["8", ""]);
  });

  it("sends a new business with the name trimmed, initials from the name, the hours as a number and no blank logo", () => {
    const request = newBusinessRequest({
      ...newBusinessDraft(),
      name: "  Blue Ridge Roofing ",
      icon: "  ",
      logo_url: "  ",
      hours_per_workday: "7.5",
      timezone: "America/Chicago",
    });
    expect(request).toEqual({
      name: "Blue Ridge Roofing",
      icon: "BR",
      color: "#28534f",
      logo_url: null,
      timezone: "America/Chicago",
      work_days: [1, 2, 3, 4, 5],
      hours_per_workday: 7.5,
    });
  });

  it.each([
    ["a blank name", { name: "  " }],
    ["no work day", { work_days: [] }],
    ["invalid hours", { hours_per_workday: "7.3" }],
  ])("sends no new business with %s", (_case, fields) => {
    expect(newBusinessRequest({ ...newBusinessDraft(), name: "Acme", ...fields })).toBeNull();
  });

  it("sends an edit with trimmed name and initials, and none when either is blank (initials are not derived)", () => {
    const draft = draftFromBusiness(stored({}));
    expect(businessEditRequest({ ...draft, name: " Canyon Builds ", icon: " CB " })).toMatchObject({
      name: "Canyon Builds",
      icon: "CB",
      hours_per_workday: 9,
    });
    expect(businessEditRequest({ ...draft, name: "   " })).toBeNull();
    expect(businessEditRequest({ ...draft, icon: "  " })).toBeNull();
  });
});
