// What the service works out for a shift: each punch's job-site check, the
// shift's business day, its worked seconds and whether it needs review. Pure
// functions, so the seed, the routes and the tests share one definition.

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

// Formatters are costly to build; one per zone serves every call.
const formatters = new Map();
function zoneFormatter(zone) {
  if (!formatters.has(zone)) formatters.set(zone, new Intl.DateTimeFormat("en-CA", {
    timeZone: zone,
    hourCycle: "h23",
    year: "numeric",
    month: "2-digit",
    day: "2-digit",
    hour: "2-digit",
    minute: "2-digit",
    second: "2-digit",
  }));
  return formatters.get(zone);
}

function zoneParts(zone, instantMs) {
  const parts = zoneFormatter(zone).formatToParts(new Date(instantMs));
  return Object.fromEntries(parts.filter((part) => part.type !== "literal").map((part) => [part.type, Number(part.value)]));
}

// Business days already worked out, by zone and instant text (entries are read page after page).
const workDates = new Map();

/** The business day ("YYYY-MM-DD") of an instant in the zone. */
export function workDateInZone(instant, zone) {
  const key = `${zone} ${instant}`;
  let date = workDates.get(key);
  if (date === undefined) {
    const { year, month, day } = zoneParts(zone, Date.parse(instant));
    date = `${String(year).padStart(4, "0")}-${String(month).padStart(2, "0")}-${String(day).padStart(2, "0")}`;
    workDates.set(key, date);
  }
  return date;
}

function offsetMs(zone, instantMs) {
  const p = zoneParts(zone, instantMs);
  return Date.UTC(p.year, p.month - 1, p.day, p.hour, p.minute, p.second) - Math.floor(instantMs / 1000) * 1000;
}

/**
 * The instant of a wall-clock time on a business day in the zone. A time that a
 * daylight-saving change skips lands after the gap; a repeated one takes its
 * first occurrence.
 */
export function zonedInstant(date, minutesOfDay, zone) {
  const [year, month, day] = date.split("-").map(Number);
  const wall = Date.UTC(year, month - 1, day, 0, minutesOfDay);
  // The offsets a day before and after; a candidate counts when it reads back as the wall time.
  const before = wall - offsetMs(zone, wall - 86_400_000);
  const after = wall - offsetMs(zone, wall + 86_400_000);
  const valid = [before, after].filter((candidate) => offsetMs(zone, candidate) === wall - candidate);
  return new Date(valid.length > 0 ? Math.min(...valid) : before).toISOString();
}

/** The calendar date `days` after a date text, counted at 12:00 UTC. */
export function addDays(date, days) {
  return new Date(Date.parse(`${date}T12:00:00Z`) + days * 86_400_000).toISOString().slice(0, 10);
}

/** The Monday on or before a date text. */
export function mondayOf(date) {
  const weekday = new Date(`${date}T12:00:00Z`).getUTCDay();
  return addDays(date, -((weekday + 6) % 7));
}

const DEFAULT_ZONE = "America/Denver";

/** The business's zone when the platform knows it, else the service's default zone. */
export function resolveZone(zone) {
  if (typeof zone !== "string" || zone === "") return DEFAULT_ZONE;
  try {
    zoneFormatter(zone);
    return zone;
  } catch {
    return DEFAULT_ZONE;
  }
}
