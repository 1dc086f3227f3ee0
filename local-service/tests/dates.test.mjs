// The service's calendar dates and zones: arithmetic on the date alone, and one
// daylight-saving rule for wall-clock times (a skipped time moves forward by
// the gap, a repeated one takes its earlier instant), in two zones.
import assert from "node:assert/strict";
import test from "node:test";
import {
  addDays,
  dateInZone,
  daysBetween,
  daysInMonth,
  lastOfMonth,
  mondayOf,
  resolveZone,
  wallClock,
  weekdayOf,
  zonedInstant,
} from "../src/shared/dates.mjs";

test("days are added on the date alone, across month and year ends, leap days and clock changes", () => {
  /** @type {[date: string, days: number, expected: string][]} */
  const cases = [
    ["2026-01-31", 1, "2026-02-01"],
    ["2026-12-31", 1, "2027-01-01"],
    ["2027-01-01", -1, "2026-12-31"],
    ["2028-02-28", 1, "2028-02-29"],
    ["2028-02-29", 1, "2028-03-01"],
    ["2027-02-28", 1, "2027-03-01"],
    ["2100-02-28", 1, "2100-03-01"],
    ["2000-02-28", 1, "2000-02-29"],
    ["2028-02-29", 365, "2029-02-28"],
    // Spring-forward and autumn days in Denver and Berlin are days like any other.
    ["2026-03-07", 2, "2026-03-09"],
    ["2026-11-01", -1, "2026-10-31"],
    ["2026-03-28", 2, "2026-03-30"],
    ["2026-10-24", 7, "2026-10-31"],
    ["2026-03-08", 0, "2026-03-08"],
  ];
  for (const [date, days, expected] of cases) {
    assert.equal(addDays(date, days), expected, `${date} ${days > 0 ? "+" : ""}${days}`);
    assert.equal(daysBetween(date, expected), days, `days from ${date} to ${expected}`);
  }
});

test("weekdays, Mondays and month lengths", () => {
  /** @type {[date: string, weekday: number][]} */
  const weekdays = [
    ["2026-03-08", 0],
    ["2026-03-09", 1],
    ["2028-02-29", 2],
    ["1970-01-01", 4],
    ["1969-12-31", 3],
  ];
  for (const [date, weekday] of weekdays) assert.equal(weekdayOf(date), weekday, date);

  assert.equal(mondayOf("2026-03-08"), "2026-03-02", "a Sunday belongs to the week before");
  assert.deepEqual(["2026-12-13", "2026-12-14", "2027-01-03", "2026-03-01"].map(mondayOf), [
    "2026-12-07",
    "2026-12-14",
    "2026-12-28",
    "2026-02-23",
  ]);

  const lengths = [
    [2028, 2, 29],
    [2027, 2, 28],
    [2100, 2, 28],
    [2000, 2, 29],
    [2026, 4, 30],
    [2026, 12, 31],
  ];
  for (const [year, month, days] of lengths) assert.equal(daysInMonth(year, month), days, `${year}-${month}`);
  assert.equal(lastOfMonth("2028-02-10"), "2028-02-29");
  assert.equal(lastOfMonth("2026-12-01"), "2026-12-31");
});

// [zone, wall date, wall time, instant, what it shows]
const WALL_TIMES = [
  ["America/Denver", "2026-03-08", "01:59", "2026-03-08T08:59:00.000Z", "the minute before the gap"],
  ["America/Denver", "2026-03-08", "02:00", "2026-03-08T09:00:00.000Z", "the gap's start moves forward to 03:00"],
  ["America/Denver", "2026-03-08", "02:30", "2026-03-08T09:30:00.000Z", "inside the gap: 03:30 daylight time"],
  ["America/Denver", "2026-03-08", "03:00", "2026-03-08T09:00:00.000Z", "the first minute after the gap"],
  ["America/Denver", "2026-11-01", "01:30", "2026-11-01T07:30:00.000Z", "repeated: the earlier, daylight time"],
  ["America/Denver", "2026-11-01", "00:59:30", "2026-11-01T06:59:30.000Z", "before the repeat, with seconds"],
  ["America/Denver", "2026-11-01", "02:00", "2026-11-01T09:00:00.000Z", "after the repeat"],
  ["America/Denver", "2026-11-01", null, "2026-11-01T06:00:00.000Z", "no time: midnight"],
  ["Europe/Berlin", "2026-03-29", "02:00", "2026-03-29T01:00:00.000Z", "the gap's start moves forward to 03:00"],
  ["Europe/Berlin", "2026-03-29", "02:30", "2026-03-29T01:30:00.000Z", "inside the gap: 03:30 summer time"],
  ["Europe/Berlin", "2026-03-29", "03:00", "2026-03-29T01:00:00.000Z", "the first minute after the gap"],
  ["Europe/Berlin", "2026-10-25", "02:30", "2026-10-25T00:30:00.000Z", "repeated: the earlier, summer time"],
  ["Europe/Berlin", "2026-10-25", "03:00", "2026-10-25T02:00:00.000Z", "after the repeat"],
  ["Europe/Berlin", "2028-02-29", "23:59", "2028-02-29T22:59:00.000Z", "a leap day's last minute"],
  ["Europe/Berlin", "2027-01-01", "00:30", "2026-12-31T23:30:00.000Z", "a new year's first half hour"],
  ["America/Phoenix", "2026-07-01", "07:00", "2026-07-01T14:00:00.000Z", "Phoenix keeps standard time"],
  ["UTC", "2026-03-08", "02:30", "2026-03-08T02:30:00.000Z", "UTC has no changes"],
];

test("a zone's wall-clock time becomes one instant: skipped times move forward by the gap, repeated ones take the earlier", () => {
  for (const [zone, date, time, instant, what] of WALL_TIMES) {
    assert.equal(new Date(zonedInstant(date, time, zone)).toISOString(), instant, `${zone} ${date} ${time}: ${what}`);
  }
});

test("an instant reads back as its wall-clock date and time in each zone", () => {
  const cases = [
    ["2026-03-08T09:30:00.000Z", "America/Denver", "2026-03-08", "03:30:00"],
    ["2026-03-08T08:30:00.000Z", "America/Denver", "2026-03-08", "01:30:00"],
    ["2026-11-01T07:30:00.000Z", "America/Denver", "2026-11-01", "01:30:00"],
    ["2026-11-01T08:30:00.000Z", "America/Denver", "2026-11-01", "01:30:00"],
    ["2026-10-25T00:30:00.000Z", "Europe/Berlin", "2026-10-25", "02:30:00"],
    ["2026-10-25T01:30:00.000Z", "Europe/Berlin", "2026-10-25", "02:30:00"],
    ["2026-12-31T23:30:00.000Z", "Europe/Berlin", "2027-01-01", "00:30:00"],
    ["2027-01-01T05:30:00.000Z", "America/Denver", "2026-12-31", "22:30:00"],
    ["2028-03-01T06:59:59.000Z", "America/Denver", "2028-02-29", "23:59:59"],
  ];
  for (const [instant, zone, date, time] of cases) {
    assert.deepEqual(wallClock(instant, zone), { date, time }, `${instant} in ${zone}`);
    assert.equal(dateInZone(Date.parse(instant), zone), date);
  }
  // Every wall time that exists comes back unchanged.
  for (const [zone, date, time] of WALL_TIMES) {
    if (time === null || (date === "2026-03-08" && time.startsWith("02")) || (date === "2026-03-29" && time.startsWith("02")))
      continue;
    assert.deepEqual(
      wallClock(zonedInstant(date, time, zone), zone),
      { date, time: time.length === 5 ? `${time}:00` : time },
      `${zone} ${date} ${time}`,
    );
  }
});

test("a zone the platform does not know falls back", () => {
  assert.equal(resolveZone("Europe/Berlin"), "Europe/Berlin");
  assert.deepEqual(
    ["Mars/Olympus", "", null, "America/Phoenix"].map((zone) => resolveZone(zone)),
    ["America/Denver", "America/Denver", "America/Denver", "America/Phoenix"],
  );
  assert.equal(resolveZone(undefined, "UTC"), "UTC");
  assert.equal(resolveZone(null, "UTC"), "UTC");
});
