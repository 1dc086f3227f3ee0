// @vitest-environment node
import {
  DEFAULT_BUSINESS_TIMEZONE,
  dateInTimeZone,
  dateRangeStatus,
  detectTimeZone,
  formatCalendarDate,
  isValidTimeZone,
  nextWorkDay,
  normalizeWorkDays,
  timeZoneOptions,
  todayInTimeZone,
} from "./dates";

const at = (iso: string) => new Date(iso);

describe("calendar date of an instant in a business zone", () => {
  // Denver: MST (UTC-7) until 2026-03-08 09:00 UTC, MDT (UTC-6) until 2026-11-01 08:00 UTC.
  it.each([
    ["2026-03-02T05:30:00Z", "America/Denver", "2026-03-01"],
    ["2026-03-02T05:30:00Z", "UTC", "2026-03-02"],
    ["2026-03-08T06:59:00Z", "America/Denver", "2026-03-07"],
    ["2026-03-08T07:00:00Z", "America/Denver", "2026-03-08"],
    ["2026-03-09T05:59:00Z", "America/Denver", "2026-03-08"],
    ["2026-03-09T06:00:00Z", "America/Denver", "2026-03-09"],
    ["2026-11-01T05:59:00Z", "America/Denver", "2026-10-31"],
    ["2026-11-02T06:59:00Z", "America/Denver", "2026-11-01"],
    ["2026-11-02T07:00:00Z", "America/Denver", "2026-11-02"],
    ["2027-01-01T06:59:00Z", "America/Denver", "2026-12-31"],
    ["2027-01-01T07:00:00Z", "America/Denver", "2027-01-01"],
    ["2026-12-31T10:59:00Z", "Pacific/Auckland", "2026-12-31"],
    ["2026-12-31T11:00:00Z", "Pacific/Auckland", "2027-01-01"],
    ["2028-02-29T12:00:00Z", "Asia/Kolkata", "2028-02-29"],
  ])("%s in %s is %s", (instant, zone, expected) => {
    expect(todayInTimeZone(zone, at(instant))).toBe(expected);
    expect(dateInTimeZone(zone, at(instant))).toBe(expected);
  });

  it("takes zone and instant in either order and defaults both", () => {
    const instant = at("2026-03-02T05:30:00Z");
    expect(todayInTimeZone(instant, "UTC")).toBe("2026-03-02");
    expect(todayInTimeZone("UTC", instant)).toBe("2026-03-02");
    expect(todayInTimeZone(instant)).toBe("2026-03-01");
    expect(todayInTimeZone()).toBe(dateInTimeZone(DEFAULT_BUSINESS_TIMEZONE));
  });

  it.each([
    ["null", null],
    ["undefined", undefined],
    ["an empty text", ""],
    ["blanks", "   "],
    ["an unknown zone", "Mars/Olympus_Mons"],
  ])("falls back to America/Denver for %s instead of failing", (_label, zone) => {
    const instant = at("2026-03-02T05:30:00Z");
    expect(todayInTimeZone(zone, instant)).toBe("2026-03-01");
    expect(todayInTimeZone(instant, zone)).toBe("2026-03-01");
    expect(dateInTimeZone(zone, instant)).toBe("2026-03-01");
  });

  it("fails with the fixed text when the formatter yields no date parts", () => {
    const spy = vi.spyOn(Intl.DateTimeFormat.prototype, "formatToParts").mockReturnValue([]);
    try {
      expect(() => todayInTimeZone("UTC")).toThrow("Could not resolve the current calendar date.");
    } finally {
      spy.mockRestore();
    }
  });
});

describe("zone lists", () => {
  it("validates zone names through the platform", () => {
    expect(isValidTimeZone("America/Denver")).toBe(true);
    expect(isValidTimeZone("Europe/Nowhere")).toBe(false);
    expect(isValidTimeZone("")).toBe(false);
  });

  it("keeps a stored zone the platform does not know, sorted by code units, without repeats or blanks", () => {
    const options = timeZoneOptions("Legacy/Stored_Zone");
    expect(options).toContain("Legacy/Stored_Zone");
    expect(options).toContain(detectTimeZone());
    expect(options).not.toContain("");
    expect(new Set(options).size).toBe(options.length);
    expect([...options].sort()).toEqual(options);
    expect(timeZoneOptions("")).not.toContain("");
    expect(timeZoneOptions(null).filter((zone) => zone === "America/Denver")).toHaveLength(1);
  });

  it("offers the four fallback zones when the platform cannot list its zones", () => {
    const intl = Intl as { supportedValuesOf?: unknown };
    const original = intl.supportedValuesOf;
    intl.supportedValuesOf = undefined;
    const detect = vi.spyOn(Intl.DateTimeFormat.prototype, "resolvedOptions").mockReturnValue({
      timeZone: "Not/A_Zone",
    } as Intl.ResolvedDateTimeFormatOptions);
    try {
      expect(detectTimeZone()).toBe("America/Denver");
      expect(timeZoneOptions("")).toEqual(["America/Chicago", "America/Denver", "America/Los_Angeles", "America/New_York"]);
    } finally {
      intl.supportedValuesOf = original;
      detect.mockRestore();
    }
  });
});

describe("work days", () => {
  it.each([
    ["duplicates and disorder", [5, 1, 1, 3], [1, 3, 5]],
    ["a weekend set", [6, 0], [0, 6]],
    ["an empty list", [], [1, 2, 3, 4, 5]],
    ["nothing", undefined, [1, 2, 3, 4, 5]],
    ["a day out of range", [1, 7], [1, 2, 3, 4, 5]],
    ["a fraction", [1, 2.5], [1, 2, 3, 4, 5]],
    ["a negative day", [-1, 2], [1, 2, 3, 4, 5]],
    ["a text", [1, "2"], [1, 2, 3, 4, 5]],
  ])("normalises %s", (_label, input, expected) => {
    expect(normalizeWorkDays(input as number[] | undefined)).toEqual(expected);
  });

  it("hands out a fresh default list each time", () => {
    const first = normalizeWorkDays(null);
    first.push(6);
    expect(normalizeWorkDays(null)).toEqual([1, 2, 3, 4, 5]);
  });

  it.each([
    ["a Saturday to the next Monday", "2026-12-12", [1, 2, 3, 4, 5], "2026-12-14"],
    ["a work day to itself", "2026-12-09", [1, 2, 3, 4, 5], "2026-12-09"],
    ["a Monday to the next Sunday when only Sunday works", "2026-12-07", [0], "2026-12-13"],
    ["across the year end", "2026-12-31", [1], "2027-01-04"],
    ["across a leap day", "2028-02-26", [2], "2028-02-29"],
    ["across the spring daylight-saving change", "2026-03-07", [1, 2, 3, 4, 5], "2026-03-09"],
    ["with bad work days as Monday to Friday", "2026-12-13", [9], "2026-12-14"],
  ])("walks %s", (_label, date, workDays, expected) => {
    expect(nextWorkDay(date, workDays)).toBe(expected);
  });

  it.each(["2019-02-31", "2026-13-01", "2026-00-10", "2026-04-31", "2027-02-29", "not a date", "2026-1-5", ""])(
    "refuses %j as an invalid task date",
    (date) => {
      expect(() => nextWorkDay(date, [1, 2, 3, 4, 5])).toThrow("Invalid task date.");
    },
  );
});

describe("display of calendar dates", () => {
  afterEach(() => {
    vi.unstubAllEnvs();
  });

  it.each(["America/Los_Angeles", "Pacific/Honolulu", "Asia/Tokyo"])("shows the day in the text for a user in %s", (userZone) => {
    vi.stubEnv("TZ", userZone);
    expect(formatCalendarDate("2026-03-01", undefined, "en-US")).toBe("Mar 1, 2026");
    expect(formatCalendarDate("2027-01-01", undefined, "en-US")).toBe("Jan 1, 2027");
    expect(formatCalendarDate("2026-12-31", { month: "short", day: "numeric" }, "en-US")).toBe("Dec 31");
  });

  it("ignores a zone passed in the options", () => {
    expect(formatCalendarDate("2026-03-01", { day: "numeric", timeZone: "Pacific/Honolulu" }, "en-US")).toBe("1");
  });

  it.each(["2019-02-31", "03/01/2026", "2026-03", "abc"])("fails for %j like an invalid date", (date) => {
    expect(() => formatCalendarDate(date, undefined, "en-US")).toThrow(RangeError);
  });
});

describe("date range status", () => {
  it.each([
    ["2026-05-01", "2026-05-10", "2026-04-30", "upcoming"],
    ["2026-05-01", "2026-05-10", "2026-05-01", "active"],
    ["2026-05-01", "2026-05-10", "2026-05-10", "active"],
    ["2026-05-01", "2026-05-10", "2026-05-11", "expired"],
    ["2026-12-30", "2027-01-02", "2027-01-01", "active"],
    ["2026-12-30", "2027-01-02", "2026-12-29", "upcoming"],
  ])("%s to %s on %s is %s", (start, end, today, expected) => {
    expect(dateRangeStatus(start, end, today)).toBe(expected);
  });
});
