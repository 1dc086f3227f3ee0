// @vitest-environment node
import { formatLastActivity, formatMediumDate } from "./consoleDates";

const DENVER = { locale: "en-US", timeZone: "America/Denver" };
// 2025-03-06 08:00 in Denver (MST, UTC-7).
const NOW = new Date("2025-03-06T15:00:00Z");

describe("formatLastActivity", () => {
  it.each([
    ["today", "2025-03-06T14:05:09Z", "Today, 7:05 AM", "March 6, 2025 at 7:05:09 AM MST"],
    // Less than 24 hours ago, but on the previous calendar day in Denver.
    ["yesterday by the calendar", "2025-03-06T06:30:00Z", "Yesterday, 11:30 PM", "March 5, 2025 at 11:30:00 PM MST"],
    ["two days ago", "2025-03-04T22:05:09Z", "Mar 4, 3:05 PM", "March 4, 2025 at 3:05:09 PM MST"],
    ["another year", "2024-12-31T20:00:00Z", "Dec 31, 2024, 1:00 PM", "December 31, 2024 at 1:00:00 PM MST"],
    ["the future", "2025-03-08T17:00:00Z", "Mar 8, 10:00 AM", "March 8, 2025 at 10:00:00 AM MST"],
  ])("%s", (_case, instant, display, detail) => {
    expect(formatLastActivity(instant, { now: NOW, ...DENVER })).toEqual({ display, detail });
  });

  it("counts days in the given zone, not in UTC", () => {
    // 06:30 UTC is still the 6th in UTC but the 5th in Denver.
    expect(formatLastActivity("2025-03-06T06:30:00Z", { now: NOW, locale: "en-US", timeZone: "UTC" }).display).toBe(
      "Today, 6:30 AM",
    );
  });

  it.each([[null], [undefined], [""], ["not a date"]])("%j has no activity and no detail", (instant) => {
    expect(formatLastActivity(instant, { now: NOW, ...DENVER })).toEqual({ display: "No activity yet" });
  });
});

describe("formatMediumDate", () => {
  it("gives the date alone, or null", () => {
    expect(formatMediumDate("2025-03-05T12:00:00Z")).toMatch(/2025/);
    expect(formatMediumDate(null)).toBeNull();
    expect(formatMediumDate("soon")).toBeNull();
  });
});

describe("prepareConsoleDateFormatters", () => {
  it("leaves no formatter for a customer card to build", async () => {
    // Fresh modules: the formatter cache starts empty.
    vi.resetModules();
    const dates = await import("./consoleDates");
    dates.prepareConsoleDateFormatters();
    const built = vi.spyOn(Intl, "DateTimeFormat");
    const now = Date.now();
    for (const days of [0, 1, 5, 200, 500]) dates.formatLastActivity(new Date(now - days * 86_400_000 - 60_000).toISOString());
    dates.formatMediumDate(new Date(now - 90 * 86_400_000).toISOString());
    expect(built).not.toHaveBeenCalled();
    built.mockRestore();
  });
});
