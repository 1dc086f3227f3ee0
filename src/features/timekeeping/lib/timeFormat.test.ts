// @vitest-environment node
import { formatClockTime, formatPunchTime } from "./timeFormat";

describe("punch and clock times", () => {
  const instant = "2026-12-09T17:05:00Z";
  it.each([
    [null, "America/Denver", "Open", "—"],
    ["", "America/Denver", "Open", "—"],
    ["not a time", "America/Denver", "—", "—"],
  ])("%j in %s", (value, zone, punch, clock) => {
    expect(formatPunchTime(value, zone)).toBe(punch);
    expect(formatClockTime(value, zone)).toBe(clock);
  });

  it("formats in the given zone and falls back to the default zone for an unknown one", () => {
    const expected = (zone: string) =>
      new Intl.DateTimeFormat(undefined, { hour: "numeric", minute: "2-digit", timeZone: zone }).format(new Date(instant));
    expect(formatClockTime(instant, "America/Phoenix")).toBe(expected("America/Phoenix"));
    expect(formatClockTime(instant, "Mars/Olympus")).toBe(expected("America/Denver"));
    expect(formatPunchTime(instant, "Asia/Tokyo")).toBe(
      new Intl.DateTimeFormat(undefined, { dateStyle: "medium", timeStyle: "short", timeZone: "Asia/Tokyo" }).format(
        new Date(instant),
      ),
    );
    expect(formatPunchTime(instant, "")).toBe(
      new Intl.DateTimeFormat(undefined, { dateStyle: "medium", timeStyle: "short", timeZone: "America/Denver" }).format(
        new Date(instant),
      ),
    );
  });
});
