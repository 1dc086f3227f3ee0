// Timekeeping: class codes of the businesses that track them (one retired),
// a job site with position and radius for every project (the second project of
// each business has none), and six weeks of shifts for every worker, made
// relative to the service clock in each business's own zone: weeks over 40
// hours, overnight shifts, a few open ones, punches outside the radius,
// inaccurate or without a position, unclassified and corrected shifts.
import { BUSINESSES } from "./businesses.mjs";
import { PROJECTS } from "./projects.mjs";
import { addWorkers } from "./workforce.mjs";
import { addDays, dateInZone, mondayOf, weekdayOf, zonedInstant } from "../../shared/dates.mjs";
import { punchResult } from "../../shared/timeFigures.mjs";

export const CLASS_CODES = "timekeeping-class-codes";
export const JOB_SITES = "timekeeping-job-sites";
export const TIME_ENTRIES = "time-entries";
export const DEFAULT_RADIUS_METERS = 150;

const SEEDED_WEEKS = 6;
const CODES = [
  ["5551", "Roofing — all kinds", true],
  ["5645", "Carpentry — detached residences", true],
  ["8810", "Clerical office employees", true],
  ["5403", "Carpentry — retired classification", false],
];
// Where each zone's job sites sit.
const CITY_CENTERS = {
  "America/Denver": [39.7392, -104.9903],
  "America/Phoenix": [33.4484, -112.074],
  "America/New_York": [40.7128, -74.006],
  "America/Chicago": [41.8781, -87.6298],
  "America/Los_Angeles": [34.0522, -118.2437],
  "America/Anchorage": [61.2181, -149.9003],
};
const NOTES = [
  "Picked up materials on the way.",
  "Rain delay in the morning.\nDried in by noon.",
  "Inspector on site at 2 pm.",
  "Crew of three today.",
];
const CORRECTION_REASONS = [
  "Forgot to clock in on arrival.",
  "Clocked out late; left at the usual time.",
  "Wrong job site chosen.",
];
const LOCATION_ERRORS = ["denied", "timeout", "unavailable"];

/** A small deterministic generator, so every reset seeds the same shifts. */
function sequence(seed) {
  let state = seed >>> 0;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

/**
 * A stored punch: the service's check of the position against the site is kept with it.
 * `locationError` says why a punch without a location has none ("unavailable" by default).
 * @param {{ kind: string, at: string, location?: object | null, locationError?: string | null, site?: object | null }} punch
 */
export function punchRecord({ kind, at, location, locationError, site }) {
  return {
    kind,
    at,
    location: location ?? null,
    location_error: location ? null : (locationError ?? "unavailable"),
    result: punchResult(location, site),
  };
}

/** A stored shift with the service's defaults for the fields not given. */
export function timeEntryRecord(fields) {
  return {
    clock_out_at: null,
    class_code_id: null,
    class_code: null,
    class_description: null,
    notes: null,
    version: 1,
    punches: [],
    corrections: [],
    ...fields,
  };
}

/** The shift's state as a correction snapshot keeps it. */
export function snapshotOf(entry) {
  const { clock_in_at, clock_out_at, notes, class_code, class_description } = entry;
  return { clock_in_at, clock_out_at, notes, class_code, class_description };
}

const liveBusinesses = (store, customerId) =>
  store
    .table(BUSINESSES)
    .where((business) => business.customer_id === customerId && !business.is_personal && !business.deleted_at);

function seedClassCodes(store, business) {
  return CODES.map(([code, description, active]) =>
    store
      .table(CLASS_CODES)
      .insert({ customer_id: business.customer_id, business_id: business.id, code, description, is_active: active }),
  );
}

function seedJobSites(store, business) {
  const [lat, lon] = CITY_CENTERS[business.timezone] ?? CITY_CENTERS["America/Denver"];
  const projects = store.table(PROJECTS).where((project) => project.business_id === business.id);
  projects.forEach((project, index) => {
    const located = index !== 1;
    store.table(JOB_SITES).insert({
      id: project.id,
      customer_id: project.customer_id,
      address: located ? project.job_site_address : null,
      latitude: located ? lat + index * 0.011 : null,
      longitude: located ? lon - index * 0.013 : null,
      radius_meters: index % 4 === 3 ? 300 : DEFAULT_RADIUS_METERS,
    });
  });
  return projects;
}

/** Whether the project takes punches: live and not finished. */
export function isEligibleProject(project) {
  return !project.archived_at && project.status !== "completed";
}

/** A position for a punch: on site, off site, imprecise or missing, as `roll` falls. */
function punchPosition(site, roll, random) {
  if (roll < 0.06) return { location: null, locationError: LOCATION_ERRORS[Math.floor(random() * 3)] };
  const base = site?.latitude != null ? site : { latitude: 39.7, longitude: -105 };
  const jitter = () => (random() - 0.5) * 0.0004;
  if (roll < 0.11)
    return { location: { latitude: base.latitude + jitter(), longitude: base.longitude + jitter(), accuracy_meters: 250 } };
  if (roll < 0.18)
    return { location: { latitude: base.latitude + 0.01, longitude: base.longitude + jitter(), accuracy_meters: 12 } };
  return {
    location: {
      latitude: base.latitude + jitter(),
      longitude: base.longitude + jitter(),
      accuracy_meters: 8 + Math.round(random() * 20),
    },
  };
}

// Every reset places the same seeded shift starts (a wall-clock time on a day
// in a zone) again; working each out once per process keeps resets quick.
const shiftStarts = new Map();
function shiftStart(day, minutes, zone) {
  const key = `${zone} ${day} ${minutes}`;
  let instant = shiftStarts.get(key);
  if (instant === undefined) {
    const time = `${String(Math.floor(minutes / 60)).padStart(2, "0")}:${String(minutes % 60).padStart(2, "0")}`;
    instant = zonedInstant(day, time, zone);
    shiftStarts.set(key, instant);
  }
  return instant;
}

/**
 * Shifts of one worker on the given business days. `shape` picks the worker's
 * pattern: "day" (weekdays, some Saturdays), "night" (22:00 starts, overnight),
 * "daily" (every day, for measurements); `openToday` leaves a shift running now.
 */
function seedShifts(store, context, options) {
  const { worker, business, projects, codes, days, shape, openToday, random, corrector } = options;
  const now = context.now.getTime();
  const sites = store.table(JOB_SITES);
  const located = projects.filter((project) => sites.get(project.id)?.latitude != null);
  const unlocated = projects.find((project) => !located.includes(project));
  const activeCodes = codes.filter((code) => code.is_active);
  const retired = codes.find((code) => !code.is_active);

  function addShift(inMs, outMs) {
    const project =
      random() < 0.05 && unlocated
        ? unlocated
        : located.length > 0
          ? located[Math.floor(random() * located.length)]
          : projects[0];
    if (!project) return;
    const site = sites.get(project.id);
    const clockIn = new Date(inMs).toISOString();
    const clockOut = outMs === null ? null : new Date(outMs).toISOString();
    let code = null;
    if (business.workers_comp_tracking_enabled && activeCodes.length > 0) {
      const roll = random();
      code = roll < 0.08 ? null : roll < 0.11 && retired ? retired : activeCodes[Math.floor(random() * activeCodes.length)];
    }
    const punches = [punchRecord({ kind: "in", at: clockIn, ...punchPosition(site, random(), random), site })];
    if (clockOut) punches.push(punchRecord({ kind: "out", at: clockOut, ...punchPosition(site, random(), random), site }));
    const entry = store.table(TIME_ENTRIES).insert(
      timeEntryRecord({
        customer_id: worker.customer_id,
        user_id: worker.tenant_user_id,
        business_id: business.id,
        project_id: project.id,
        employee_name: worker.full_name,
        clock_in_at: clockIn,
        clock_out_at: clockOut,
        class_code_id: code?.id ?? null,
        class_code: code?.code ?? null,
        class_description: code?.description ?? null,
        notes: random() < 0.15 ? NOTES[Math.floor(random() * NOTES.length)] : null,
        punches,
      }),
    );
    const correctedAt = outMs === null ? Infinity : outMs + 20 * 3_600_000;
    if (shape !== "daily" && random() < 0.05 && correctedAt <= now) {
      const original = { ...snapshotOf(entry), clock_in_at: new Date(inMs - 25 * 60_000).toISOString() };
      entry.corrections.push({
        id: entry.id,
        actor: corrector,
        changed_at: new Date(correctedAt).toISOString(),
        reason: CORRECTION_REASONS[Math.floor(random() * CORRECTION_REASONS.length)],
        original,
        corrected: snapshotOf(entry),
      });
      entry.version = 2;
    }
  }

  const saturdays = random() < 0.5;
  let lastOut = 0;
  for (const day of days) {
    const weekday = weekdayOf(day);
    const works =
      shape === "daily" ||
      (shape === "night"
        ? weekday <= 4
        : weekday >= 1 && weekday <= 5
          ? random() > 0.06
          : weekday === 6 && saturdays && random() < 0.6);
    if (!works) continue;
    const startMinutes = shape === "night" ? 22 * 60 : 390 + Math.floor(random() * 60);
    const inMs = shiftStart(day, startMinutes, business.timezone);
    const outMs = inMs + (8 * 60 + Math.floor(random() * 150)) * 60_000;
    // Only finished shifts: the one running now is added below, for the workers who have one.
    if (outMs > now) continue;
    addShift(inMs, outMs);
    lastOut = outMs;
  }
  // A running shift, begun at most three hours ago, after the last one ended: half
  // an hour after it, or halfway to now when that one ended less than an hour ago
  // (so the shift is running at any time of day).
  const pause = Math.min(30 * 60_000, (now - lastOut) / 2);
  const start = Math.ceil(Math.max(lastOut + pause, now - 3 * 3_600_000) / 1000) * 1000;
  if (openToday && start < now) addShift(start, null);
}

/**
 * The business days from the Monday `weeks - 1` weeks before this one to
 * today, in the zone; with `days`, that many days ending yesterday.
 */
function recentDays(context, zone, { weeks = SEEDED_WEEKS, days = null } = {}) {
  const today = dateInZone(context.now, zone);
  const first = days === null ? addDays(mondayOf(today), -7 * (weeks - 1)) : addDays(today, -days);
  const last = days === null ? today : addDays(today, -1);
  const list = [];
  for (let day = first; day <= last; day = addDays(day, 1)) list.push(day);
  return list;
}

function seedCustomer(store, context, customer) {
  const businesses = liveBusinesses(store, customer.id);
  const codesOf = new Map(
    businesses.map((business) => [business.id, business.workers_comp_tracking_enabled ? seedClassCodes(store, business) : []]),
  );
  const projectsOf = new Map(
    businesses.map((business) => [business.id, seedJobSites(store, business).filter(isEligibleProject)]),
  );
  const workers = store.usersOf(customer.id).filter((user) => user.tenant_user_id != null);
  // Corrections are made by the customer's own administrator.
  const corrector = store.usersOf(customer.id).find((user) => user.role === "admin" && !user.is_owner)?.full_name ?? "";
  workers.forEach((worker, index) => {
    const business = businesses.find((entry) => entry.id === worker.primary_business_id) ?? businesses[0];
    if (!business) return;
    const random = sequence(20261213 + customer.id * 1000 + index);
    // The workforce's night crew and a few running shifts; core members never have one running.
    const generated = worker.id.startsWith("sso|");
    seedShifts(store, context, {
      worker,
      business,
      projects: projectsOf.get(business.id),
      codes: codesOf.get(business.id),
      days: recentDays(context, business.timezone),
      shape: generated && index % 10 === 7 ? "night" : "day",
      openToday: generated && index % 9 === 4,
      random,
      corrector,
    });
  });
}

/**
 * For measurements: `employees` more workers in the customer's first business,
 * each with a shift on every one of the last `days` days.
 */
export function growWorkforce(store, context, { customerId = 1, employees = 200, days = 14 } = {}) {
  const business = liveBusinesses(store, customerId)[0];
  const projects = store.table(PROJECTS).where((project) => project.business_id === business.id && isEligibleProject(project));
  const codes = store.table(CLASS_CODES).where((code) => code.business_id === business.id);
  const workers = addWorkers(store, context, { customerId, count: employees, homeBusinesses: [business.id], prefix: "bench" });
  workers.forEach((worker, index) => {
    if (worker.tenant_user_id == null) return;
    const random = sequence(7_000_000 + index);
    seedShifts(store, context, {
      worker,
      business,
      projects,
      codes,
      days: recentDays(context, business.timezone, { days }),
      shape: "daily",
      openToday: false,
      random,
    });
  });
  return workers.length;
}

export default {
  name: TIME_ENTRIES,
  seed(store, context) {
    for (const customer of store.customers.all()) seedCustomer(store, context, customer);
  },
};
