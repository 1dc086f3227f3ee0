import { describe, it } from "node:test";
import assert from "node:assert/strict";
import {
  ACCURACY_LIMIT_METERS,
  LONG_SHIFT_SECONDS,
  distanceMeters,
  durationSeconds,
  needsReview,
  punchResult,
  workDateInZone,
} from "../src/shared/timeFigures.mjs";
import { zonedInstant } from "../src/shared/dates.mjs";

const clockAt = (date, time, zone) => new Date(zonedInstant(date, time, zone)).toISOString();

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
    /** @type {[name: string, location: object, site: object, result: string][]} */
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
      [clockAt("2026-03-08", "00:00", "America/Denver"), clockAt("2026-03-08", "08:00", "America/Denver"), 7 * 3600], // spring forward
      [clockAt("2026-11-01", "00:00", "America/Denver"), clockAt("2026-11-01", "08:00", "America/Denver"), 9 * 3600], // fall back
      [clockAt("2026-03-08", "00:00", "America/Phoenix"), clockAt("2026-03-08", "08:00", "America/Phoenix"), 8 * 3600],
      [clockAt("2026-06-07", "22:00", "America/Denver"), clockAt("2026-06-08", "06:30", "America/Denver"), 8.5 * 3600], // overnight
      ["2026-06-07T10:00:00Z", "2026-06-07T10:00:00.499Z", 0],
      ["2026-06-07T10:00:00Z", null, null],
    ];
    for (const [clockIn, clockOut, seconds] of cases)
      assert.equal(durationSeconds(clockIn, clockOut), seconds, `${clockIn} → ${clockOut}`);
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
    for (const [list, seconds, flagged] of cases)
      assert.equal(needsReview(list, seconds), flagged, JSON.stringify([list, seconds]));
  });
});
