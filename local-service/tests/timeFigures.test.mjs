import { describe, it } from "node:test";
import assert from "node:assert/strict";
import {
  ACCURACY_LIMIT_METERS,
  LONG_SHIFT_SECONDS,
  distanceMeters,
  durationSeconds,
  mondayOf,
  needsReview,
  punchResult,
  resolveZone,
  workDateInZone,
  zonedInstant,
} from "../src/routes/timekeeping/timeFigures.mjs";

// A site in Denver; 0.001° of latitude is about 111 m.
const SITE = { latitude: 39.7392, longitude: -104.9903, radius_meters: 150 };
const at = (dLat, accuracy = 10) => ({ latitude: SITE.latitude + dLat, longitude: SITE.longitude, accuracy_meters: accuracy });

describe("time figures", () => {
  it("measures great-circle distances", () => {
    assert.ok(Math.abs(distanceMeters(at(0), at(0.001)) - 111.2) < 0.5);
    // Denver to Phoenix is about 940 km.
    assert.ok(Math.abs(distanceMeters(SITE, { latitude: 33.4484, longitude: -112.074 }) / 1000 - 940) < 10);
  });

  it("judges each punch against the job site", () => {
    const cases = [
      ["inside the radius", at(0.001), SITE, "inside"],
      ["on the edge of a wider radius", at(0.0027), { ...SITE, radius_meters: 301 }, "inside"],
      ["beyond the radius", at(0.002), SITE, "outside"],
      ["too imprecise, though at the centre", at(0, ACCURACY_LIMIT_METERS + 1), SITE, "inaccurate"],
      ["exactly at the accuracy limit", at(0, ACCURACY_LIMIT_METERS), SITE, "inside"],
      ["without a position", null, SITE, "unavailable"],
      ["at a site without a position", at(0), { ...SITE, latitude: null, longitude: null }, "unconfigured"],
      ["without a position at a site without one", null, { radius_meters: 150, latitude: null, longitude: null }, "unconfigured"],
      ["without a site", at(0), null, "unconfigured"],
    ];
    for (const [name, location, site, result] of cases) assert.equal(punchResult(location, site), result, name);
  });

  it("finds the business day of a clock-in in the business zone", () => {
    const cases = [
      ["2026-07-02T05:59:00Z", "America/Denver", "2026-07-01"], // 23:59 MDT
      ["2026-07-02T06:00:00Z", "America/Denver", "2026-07-02"], // midnight MDT
      ["2026-12-01T06:59:00Z", "America/Denver", "2026-11-30"], // 23:59 MST
      ["2026-12-01T07:00:00Z", "America/Denver", "2026-12-01"],
      ["2026-07-02T06:30:00Z", "America/Phoenix", "2026-07-01"], // no daylight saving: 23:30
      ["2026-03-08T08:30:00Z", "America/Denver", "2026-03-08"], // 01:30 MST, before the spring change
      ["2027-01-01T04:59:00Z", "America/New_York", "2026-12-31"], // year edge
    ];
    for (const [instant, zone, date] of cases) assert.equal(workDateInZone(instant, zone), date, `${instant} in ${zone}`);
  });

  it("counts worked seconds across midnight and daylight-saving changes", () => {
    const cases = [
      [zonedInstant("2026-03-08", 0, "America/Denver"), zonedInstant("2026-03-08", 8 * 60, "America/Denver"), 7 * 3600], // spring forward
      [zonedInstant("2026-11-01", 0, "America/Denver"), zonedInstant("2026-11-01", 8 * 60, "America/Denver"), 9 * 3600], // fall back
      [zonedInstant("2026-03-08", 0, "America/Phoenix"), zonedInstant("2026-03-08", 8 * 60, "America/Phoenix"), 8 * 3600],
      [zonedInstant("2026-06-07", 22 * 60, "America/Denver"), zonedInstant("2026-06-08", 6 * 60 + 30, "America/Denver"), 8.5 * 3600], // overnight
      ["2026-06-07T10:00:00Z", "2026-06-07T10:00:00.499Z", 0],
      ["2026-06-07T10:00:00Z", null, null],
    ];
    for (const [clockIn, clockOut, seconds] of cases) assert.equal(durationSeconds(clockIn, clockOut), seconds, `${clockIn} → ${clockOut}`);
  });

  it("places wall-clock times around daylight-saving gaps and repeats", () => {
    assert.equal(zonedInstant("2026-03-08", 2 * 60 + 30, "America/Denver"), "2026-03-08T09:30:00.000Z"); // skipped: lands after the gap
    assert.equal(zonedInstant("2026-11-01", 60 + 30, "America/Denver"), "2026-11-01T07:30:00.000Z"); // repeated: the first
    assert.equal(zonedInstant("2026-07-01", 7 * 60, "America/Phoenix"), "2026-07-01T14:00:00.000Z");
  });

  it("flags shifts for review when a punch could not be placed or the shift ran too long", () => {
    const punches = (...results) => results.map((result) => ({ result }));
    const cases = [
      [punches("inside", "inside"), 8 * 3600, false],
      [punches("inside", "unconfigured"), 8 * 3600, false],
      [punches("inside", "outside"), 8 * 3600, true],
      [punches("inaccurate"), null, true],
      [punches("unavailable", "inside"), 3600, true],
      [punches("inside", "inside"), LONG_SHIFT_SECONDS, false],
      [punches("inside", "inside"), LONG_SHIFT_SECONDS + 1, true],
    ];
    for (const [list, seconds, flagged] of cases) assert.equal(needsReview(list, seconds), flagged, JSON.stringify([list, seconds]));
  });

  it("finds Mondays across month and year edges and keeps unknown zones to the default", () => {
    assert.deepEqual(["2026-12-13", "2026-12-14", "2027-01-03", "2026-03-01"].map(mondayOf), ["2026-12-07", "2026-12-14", "2026-12-28", "2026-02-23"]);
    assert.deepEqual(["Mars/Olympus", "", null, "America/Phoenix"].map(resolveZone), ["America/Denver", "America/Denver", "America/Denver", "America/Phoenix"]);
  });
});
