// What the service works out for a shift: each punch's job-site check, the
// shift's business day, its worked seconds and whether it needs review. Pure
// functions, so the seed, the routes and the tests share one definition.
import { dateInZone } from "./dates.mjs";

/** A position reported less precisely than this cannot place a worker on a site. */
export const ACCURACY_LIMIT_METERS = 100;
/** A shift longer than this is flagged for review (a forgotten clock-out). */
export const LONG_SHIFT_SECONDS = 16 * 60 * 60;
const EARTH_RADIUS_METERS = 6_371_008.8;
const REVIEWED_RESULTS = new Set(["outside", "inaccurate", "unavailable"]);

const radians = (degrees) => (degrees * Math.PI) / 180;

/** Great-circle distance in metres between two positions (haversine). */
export function distanceMeters(from, to) {
  const dLat = radians(to.latitude - from.latitude);
  const dLon = radians(to.longitude - from.longitude);
  const a = Math.sin(dLat / 2) ** 2 + Math.cos(radians(from.latitude)) * Math.cos(radians(to.latitude)) * Math.sin(dLon / 2) ** 2;
  return 2 * EARTH_RADIUS_METERS * Math.asin(Math.min(1, Math.sqrt(a)));
}

/**
 * The job-site check of one punch: "unconfigured" when the site has no
 * location, "unavailable" without a position, "inaccurate" when the reported
 * accuracy is worse than the limit, then inside or outside the radius (its
 * edge counts as inside).
 */
export function punchResult(location, site) {
  if (!site || site.latitude == null || site.longitude == null) return "unconfigured";
  if (!location) return "unavailable";
  if (location.accuracy_meters > ACCURACY_LIMIT_METERS) return "inaccurate";
  return distanceMeters(location, site) <= site.radius_meters ? "inside" : "outside";
}

/** Worked seconds between the punches; null while the shift is open. */
export function durationSeconds(clockInAt, clockOutAt) {
  if (!clockOutAt) return null;
  return Math.max(0, Math.round((Date.parse(clockOutAt) - Date.parse(clockInAt)) / 1000));
}

/** A shift needs review when a punch could not be placed on the site or it ran too long. */
export function needsReview(punches, seconds) {
  return punches.some((punch) => REVIEWED_RESULTS.has(punch.result)) || (seconds ?? 0) > LONG_SHIFT_SECONDS;
}

// Business days already worked out, by zone and instant text (entries are read page after page).
const workDates = new Map();

/** The business day ("YYYY-MM-DD") of an instant text in the zone. */
export function workDateInZone(instant, zone) {
  const key = `${zone} ${instant}`;
  let date = workDates.get(key);
  if (date === undefined) {
    date = dateInZone(instant, zone);
    workDates.set(key, date);
  }
  return date;
}
