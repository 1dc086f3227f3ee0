// @vitest-environment node
/**
 * Both ways between instants and the wall clocks of two zones across their
 * changes, for the named zone and for the device in that zone (Node applies a
 * new TZ as soon as it is assigned).
 */
import { dateInZone, instantOfWallClock, wallClockOf } from "./zonedTime";

afterEach(() => {
  vi.unstubAllEnvs();
});

/** Each case once with the zone named and once as the device's own zone. */
function inBothWays<T>(zone: string, run: (zone: string | undefined) => T): [T, T] {
  const named = run(zone);
  vi.stubEnv("TZ", zone);
  return [named, run(undefined)];
}

describe("wall clock to instant", () => {
  // Denver: MST (−7) to MDT (−6) at 2026-03-08 02:00, back at 2026-11-01 02:00.
  // Berlin: CET (+1) to CEST (+2) at 2026-03-29 02:00, back at 2026-10-25 03:00.
  it.each([
    ["America/Denver", "2026-01-15", "09:30", "2026-01-15T16:30:00.000Z", "plain winter time"],
    ["America/Denver", "2026-07-15", "09:30:15", "2026-07-15T15:30:15.000Z", "plain summer time"],
    ["America/Denver", "2026-03-08", "01:59:59", "2026-03-08T08:59:59.000Z", "the last second before the gap"],
    ["America/Denver", "2026-03-08", "02:00", "2026-03-08T09:00:00.000Z", "the gap's start moves to 03:00"],
    ["America/Denver", "2026-03-08", "02:30", "2026-03-08T09:30:00.000Z", "inside the gap: 03:30 MDT"],
    ["America/Denver", "2026-03-08", "03:00", "2026-03-08T09:00:00.000Z", "the first time after the gap"],
    ["America/Denver", "2026-11-01", "00:59", "2026-11-01T06:59:00.000Z", "before the overlap"],
    ["America/Denver", "2026-11-01", "01:30", "2026-11-01T07:30:00.000Z", "in the overlap: the earlier, MDT"],
    ["America/Denver", "2026-11-01", "02:00", "2026-11-01T09:00:00.000Z", "after the overlap"],
    ["America/Denver", "2026-12-31", "23:30", "2027-01-01T06:30:00.000Z", "a year end"],
    ["America/Denver", "2028-02-29", "12:00", "2028-02-29T19:00:00.000Z", "a leap day"],
    ["Europe/Berlin", "2026-03-29", "01:59", "2026-03-29T00:59:00.000Z", "before the gap"],
    ["Europe/Berlin", "2026-03-29", "02:30", "2026-03-29T01:30:00.000Z", "inside the gap: 03:30 CEST"],
    ["Europe/Berlin", "2026-03-29", "03:00", "2026-03-29T01:00:00.000Z", "after the gap"],
    ["Europe/Berlin", "2026-10-25", "02:30", "2026-10-25T00:30:00.000Z", "in the overlap: the earlier, CEST"],
    ["Europe/Berlin", "2026-10-25", "03:00", "2026-10-25T02:00:00.000Z", "after the overlap"],
    ["Europe/Berlin", "2026-12-31", "23:59:59", "2026-12-31T22:59:59.000Z", "a year end"],
    ["Europe/Berlin", "2026-04-30", "00:00", "2026-04-29T22:00:00.000Z", "a month's first midnight"],
  ])("%s %s %s is %s (%s)", (zone, date, time, instant) => {
    const [named, device] = inBothWays(zone, (asked) => instantOfWallClock(date, time, asked).toISOString());
    expect(named).toBe(instant);
    expect(device).toBe(instant);
  });

  it.each([
    ["2026-02-30", "08:00"],
    ["2026-03-08", "24:00"],
    ["2026-03-08", "8:00"],
    ["", "08:00"],
  ])("gives an invalid instant for %j %j", (date, time) => {
    const [named, device] = inBothWays("Europe/Berlin", (zone) => instantOfWallClock(date, time, zone).getTime());
    expect(named).toBeNaN();
    expect(device).toBeNaN();
  });
});

describe("instant to wall clock", () => {
  it.each([
    ["America/Denver", "2026-03-08T08:59:59Z", "2026-03-08", "01:59:59"],
    ["America/Denver", "2026-03-08T09:00:00Z", "2026-03-08", "03:00:00"],
    ["America/Denver", "2026-11-01T07:30:00Z", "2026-11-01", "01:30:00"],
    ["America/Denver", "2026-11-01T08:30:00Z", "2026-11-01", "01:30:00"],
    ["America/Denver", "2027-01-01T06:59:59Z", "2026-12-31", "23:59:59"],
    ["America/Denver", "2028-03-01T06:59:00Z", "2028-02-29", "23:59:00"],
    ["Europe/Berlin", "2026-03-29T01:00:00Z", "2026-03-29", "03:00:00"],
    ["Europe/Berlin", "2026-10-25T00:30:00Z", "2026-10-25", "02:30:00"],
    ["Europe/Berlin", "2026-10-25T01:30:00Z", "2026-10-25", "02:30:00"],
    ["Europe/Berlin", "2026-12-31T23:00:00Z", "2027-01-01", "00:00:00"],
    ["Europe/Berlin", "2026-04-30T22:00:00Z", "2026-05-01", "00:00:00"],
  ])("%s at %s shows %s %s", (zone, instant, date, time) => {
    const [named, device] = inBothWays(zone, (asked) => wallClockOf(new Date(instant), asked));
    expect(named).toEqual({ date, time });
    expect(device).toEqual({ date, time });
    expect(dateInZone(new Date(instant), zone)).toBe(date);
  });

  it("refuses an invalid instant and an unknown zone", () => {
    expect(() => wallClockOf(new Date(Number.NaN), "UTC")).toThrow(RangeError);
    expect(() => wallClockOf(new Date(0), "Mars/Olympus_Mons")).toThrow(RangeError);
  });
});
