// @vitest-environment node
/**
 * The date steps, ranges and "today" must keep their days whatever the device's
 * zone does at a daylight-saving change. Node applies a new TZ as soon as it is
 * assigned, so each zone runs the same cases in this one process.
 */
import { calendarViewRange, stepCalendarCursor } from "./calendarDates";
import { calendarToday } from "../page/useCalendarToday";

const ZONES = ["America/Denver", "America/New_York", "Europe/Berlin", "Australia/Sydney", "Pacific/Chatham", "UTC"];
afterAll(() => {
  vi.unstubAllEnvs();
});

function walk(start: string, view: "day" | "week" | "month", steps: number): string[] {
  const dates = [start];
  for (let index = 0; index < steps; index += 1) dates.push(stepCalendarCursor(dates[dates.length - 1], view, 1));
  return dates;
}

describe.each(ZONES)("with the device in %s", (zone) => {
  beforeEach(() => {
    vi.stubEnv("TZ", zone);
  });

  it("steps day by day through both changes (US and European dates)", () => {
    expect(walk("2026-03-07", "day", 3)).toEqual(["2026-03-07", "2026-03-08", "2026-03-09", "2026-03-10"]);
    expect(walk("2026-03-28", "day", 2)).toEqual(["2026-03-28", "2026-03-29", "2026-03-30"]);
    expect(walk("2026-10-31", "day", 3)).toEqual(["2026-10-31", "2026-11-01", "2026-11-02", "2026-11-03"]);
    expect(walk("2026-10-24", "day", 2)).toEqual(["2026-10-24", "2026-10-25", "2026-10-26"]);
  });

  it("keeps weeks and months whole across the changes", () => {
    expect(calendarViewRange("week", "2026-03-10")).toEqual({ start: "2026-03-08", end: "2026-03-14" });
    expect(calendarViewRange("week", "2026-10-27")).toEqual({ start: "2026-10-25", end: "2026-10-31" });
    expect(calendarViewRange("month", "2026-11-15")).toEqual({ start: "2026-11-01", end: "2026-12-05" });
    expect(calendarViewRange("month", "2026-03-15")).toEqual({ start: "2026-03-01", end: "2026-04-04" });
    expect(stepCalendarCursor("2026-11-08", "week", -1)).toBe("2026-11-01");
    expect(stepCalendarCursor("2026-03-01", "week", 1)).toBe("2026-03-08");
    expect(walk("2026-10-31", "month", 2)).toEqual(["2026-10-31", "2026-11-30", "2026-12-30"]);
  });

  it("takes today in the business zone just before and after midnight on the change days", () => {
    expect(calendarToday("America/Denver", new Date("2026-03-08T06:59:59Z"))).toBe("2026-03-07");
    expect(calendarToday("America/Denver", new Date("2026-03-08T07:00:00Z"))).toBe("2026-03-08");
    expect(calendarToday("America/Denver", new Date("2026-03-09T05:59:59Z"))).toBe("2026-03-08");
    expect(calendarToday("America/Denver", new Date("2026-03-09T06:00:00Z"))).toBe("2026-03-09");
    expect(calendarToday("America/Denver", new Date("2026-11-01T05:59:59Z"))).toBe("2026-10-31");
    expect(calendarToday("America/Denver", new Date("2026-11-01T06:00:00Z"))).toBe("2026-11-01");
    expect(calendarToday("America/Denver", new Date("2026-11-02T06:59:59Z"))).toBe("2026-11-01");
    expect(calendarToday("America/Denver", new Date("2026-11-02T07:00:00Z"))).toBe("2026-11-02");
    expect(calendarToday("Europe/Berlin", new Date("2026-03-28T22:59:59Z"))).toBe("2026-03-28");
    expect(calendarToday("Europe/Berlin", new Date("2026-03-28T23:00:00Z"))).toBe("2026-03-29");
    expect(calendarToday("Europe/Berlin", new Date("2026-10-25T21:59:59Z"))).toBe("2026-10-25");
    expect(calendarToday("Europe/Berlin", new Date("2026-10-25T23:00:00Z"))).toBe("2026-10-26");
  });

  it("falls back to the device's own date without a business zone", () => {
    const instant = new Date(2026, 2, 8, 0, 30);
    expect(calendarToday(null, instant)).toBe("2026-03-08");
    expect(calendarToday(undefined, new Date(2026, 10, 1, 23, 59))).toBe("2026-11-01");
  });
});
