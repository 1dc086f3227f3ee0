// Shifts: the open shift, one's own and a business's entries (pages of 100,
// newest first), clock-in and clock-out with the position check, and punch
// corrections by administrators (version-checked, with before/after history).
import { HttpError, created } from "../../http.mjs";
import { scopedFind } from "../../access.mjs";
import { PROJECTS } from "../../store/seed/projects.mjs";
import {
  CLASS_CODES,
  JOB_SITES,
  TIME_ENTRIES,
  growWorkforce,
  isEligibleProject,
  punchRecord,
  snapshotOf,
  timeEntryRecord,
} from "../../store/seed/timekeeping.mjs";
import { seedContext } from "../../store/seed/context.mjs";
import { t, validationFailure, unprocessable, valueError } from "../../validation.mjs";
import { durationSeconds, needsReview, workDateInZone } from "../../shared/timeFigures.mjs";
import { businessFacts, findBusiness, requireWorker } from "./timekeepingAccess.mjs";
import { workBusinessIds } from "../../shared/businesses.mjs";

export const PAGE_SIZE = 100;
const DEFAULT_FACTS = { timezone: "America/Denver", tracking: false };
const ENTRY_NOT_FOUND = "Time entry not found.";
const PROJECT_NOT_FOUND = "Project not found.";
export const STALE_CORRECTION = "This shift was changed since you opened it. Reload it and try again.";
const ADMINS_ONLY = {
  role: "admin",
  area: "timekeeping",
  refusal: "Only administrators can see and correct other employees’ time.",
};

const LOCATION = t.object(
  {
    latitude: t.number({ required: true, min: -90, max: 90 }),
    longitude: t.number({ required: true, min: -180, max: 180 }),
    accuracy_meters: t.number({ required: true, min: 0 }),
  },
  { required: true, nullable: true },
);
const PUNCH = {
  project_id: t.integer({ required: true }),
  location: LOCATION,
  location_error: t.enum(["denied", "timeout", "unavailable"], { nullable: true }),
  notes: t.string({ nullable: true, max: 2000 }),
  class_code_id: t.integer({ nullable: true }),
};
const CORRECTION = {
  version: t.integer({ required: true }),
  class_code_id: t.integer({ nullable: true }),
  clock_in_at: t.datetime({ required: true }),
  clock_out_at: t.datetime({ required: true, nullable: true }),
  notes: t.string({ nullable: true, max: 2000 }),
  reason: t.string({ required: true, trim: true, max: 2000 }),
};
const PAGE = { offset: t.integer({ min: 0, default: 0 }) };

/** A shift as the service answers it, with the figures worked out from what is stored. */
export function entryView(store, entry, facts = DEFAULT_FACTS, employeeName = undefined) {
  const { timezone, tracking } = facts;
  const seconds = durationSeconds(entry.clock_in_at, entry.clock_out_at);
  const project = store.table(PROJECTS).get(entry.project_id);
  const name =
    employeeName ?? store.usersOf(entry.customer_id).find((member) => member.tenant_user_id === entry.user_id)?.full_name;
  return {
    id: entry.id,
    user_id: entry.user_id,
    business_id: entry.business_id,
    project_id: entry.project_id,
    project: project?.name ?? "Deleted project",
    employee: name || entry.employee_name,
    work_date: workDateInZone(entry.clock_in_at, timezone),
    clock_in_at: entry.clock_in_at,
    clock_out_at: entry.clock_out_at,
    duration_seconds: seconds,
    timezone,
    class_code_id: entry.class_code_id,
    class_code: entry.class_code,
    class_description: entry.class_description,
    class_code_tracking_enabled: tracking,
    notes: entry.notes,
    version: entry.version,
    exception: needsReview(entry.punches, seconds),
    punches: entry.punches.map(({ kind, at, result, location_error }) => ({ kind, at, result, location_error })),
    corrections: entry.corrections,
  };
}

// Clock-in instants as numbers, parsed once per stored text (lists are sorted on every page read).
const parsedInstants = new Map();
function instantOf(text) {
  let at = parsedInstants.get(text);
  if (at === undefined) parsedInstants.set(text, (at = Date.parse(text)));
  return at;
}

/** The entries newest first (ties: higher id first), sorted on their instants as numbers. */
function newestFirst(entries) {
  return entries
    .map((entry) => ({ entry, at: instantOf(entry.clock_in_at) }))
    .sort((a, b) => b.at - a.at || b.entry.id - a.entry.id)
    .map(({ entry }) => entry);
}

// Sorted lists of entries, per table and list key, kept until the next write to the table:
// a timesheet is read a hundred entries at a time, and each page would sort the whole list again.
const sortedLists = new WeakMap();

/** Forgets the sorted lists after a write to the entries. */
export function entriesChanged(store) {
  sortedLists.delete(store.table(TIME_ENTRIES));
}

function sortedEntries(store, customer, listKey, predicate) {
  const table = store.table(TIME_ENTRIES);
  if (!sortedLists.has(table)) sortedLists.set(table, new Map());
  const lists = sortedLists.get(table);
  const key = `${customer.id} ${listKey}`;
  if (!lists.has(key)) lists.set(key, newestFirst(entriesOf(store, customer, predicate)));
  return lists.get(key);
}

/** One page of entries, newest first, answered with their figures. */
function page(store, customer, entries, offset) {
  const facts = businessFacts(store, customer);
  // The names of a page's employees are looked up once.
  const names = new Map(store.usersOf(customer.id).map((user) => [user.tenant_user_id, user.full_name]));
  return entries
    .slice(offset, offset + PAGE_SIZE)
    .map((entry) => entryView(store, entry, facts.get(entry.business_id), names.get(entry.user_id) ?? ""));
}

const entriesOf = (store, customer, predicate) =>
  store.table(TIME_ENTRIES).where((entry) => entry.customer_id === customer.id && predicate(entry));

/** The worker's open shift, or null; there is at most one. */
export function openShiftOf(store, customer, userNumber) {
  return entriesOf(store, customer, (entry) => entry.user_id === userNumber && entry.clock_out_at === null)[0] ?? null;
}

function projectFor(store, customer, user, projectId) {
  const project = store.table(PROJECTS).get(projectId);
  if (
    !project ||
    project.customer_id !== customer.id ||
    !workBusinessIds(store, customer, user).has(project.business_id) ||
    !isEligibleProject(project)
  ) {
    throw new HttpError(404, PROJECT_NOT_FOUND);
  }
  return project;
}

/** The business's class code with this id; `activeOnly` refuses a retired one. */
function classCodeFor(store, businessId, id, { activeOnly, loc }) {
  const code = store.table(CLASS_CODES).get(id);
  if (!code || code.business_id !== businessId || (activeOnly && !code.is_active)) {
    throw unprocessable(["body", loc], "Choose a class code of this business.");
  }
  return code;
}

function punchFields(input, site, kind, at) {
  return punchRecord({ kind, at, location: input.location, locationError: input.location_error, site });
}

const trimmedNotes = (notes) => (typeof notes === "string" && notes.trim() !== "" ? notes : null);

function clockIn(context) {
  const { store, customer, user, input } = context;
  const number = requireWorker(user);
  const project = projectFor(store, customer, user, input.project_id);
  if (openShiftOf(store, customer, number)) throw new HttpError(409, "You are already clocked in.");
  const business = findBusiness(store, customer, project.business_id);
  let code = null;
  if (business.workers_comp_tracking_enabled) {
    if (input.class_code_id == null) {
      throw unprocessable(["body", "class_code_id"], "Choose the work classification.");
    }
    code = classCodeFor(store, business.id, input.class_code_id, { activeOnly: true, loc: "class_code_id" });
  }
  const at = store.now().toISOString();
  const entry = store.table(TIME_ENTRIES).insert(
    timeEntryRecord({
      customer_id: customer.id,
      user_id: number,
      business_id: business.id,
      project_id: project.id,
      employee_name: user.full_name,
      clock_in_at: at,
      class_code_id: code?.id ?? null,
      class_code: code?.code ?? null,
      class_description: code?.description ?? null,
      notes: trimmedNotes(input.notes),
      punches: [punchFields(input, store.table(JOB_SITES).get(project.id), "in", at)],
    }),
  );
  entriesChanged(store);
  return created(entryView(store, entry, businessFacts(store, customer).get(entry.business_id)));
}

function clockOut(context) {
  const { store, customer, user, input } = context;
  const entry = openShiftOf(store, customer, requireWorker(user));
  if (!entry) throw new HttpError(409, "You are not clocked in.");
  if (entry.project_id !== input.project_id) throw new HttpError(409, "You are clocked in on another job site.");
  const at = store.now().toISOString();
  entry.clock_out_at = at;
  const notes = trimmedNotes(input.notes);
  if (notes) entry.notes = entry.notes ? `${entry.notes}\n${notes}` : notes;
  entry.punches.push(punchFields(input, store.table(JOB_SITES).get(entry.project_id), "out", at));
  entry.version += 1;
  entriesChanged(store);
  return entryView(store, entry, businessFacts(store, customer).get(entry.business_id));
}

function correct(context) {
  const { store, customer, user, input, params } = context;
  const entry = scopedFind(store.table(TIME_ENTRIES), customer, params.id, ENTRY_NOT_FOUND);
  if (input.version !== entry.version) throw new HttpError(409, STALE_CORRECTION);
  const now = store.now().getTime();
  const inMs = Date.parse(input.clock_in_at);
  const outMs = input.clock_out_at === null ? null : Date.parse(input.clock_out_at);
  const errors = [];
  if (inMs > now) errors.push(valueError(["body", "clock_in_at"], "Clock in cannot be in the future."));
  if (outMs !== null && outMs > now) errors.push(valueError(["body", "clock_out_at"], "Clock out cannot be in the future."));
  else if (outMs !== null && outMs <= inMs)
    errors.push(valueError(["body", "clock_out_at"], "Clock out must be after clock in."));
  if (errors.length > 0) throw validationFailure(errors);
  if (outMs === null && entry.clock_out_at !== null) {
    const open = openShiftOf(store, customer, entry.user_id);
    if (open && open.id !== entry.id) throw new HttpError(409, "This employee already has an open shift.");
  }
  const original = snapshotOf(entry);
  if (input.class_code_id != null && input.class_code_id !== entry.class_code_id) {
    const code = classCodeFor(store, entry.business_id, input.class_code_id, { activeOnly: false, loc: "class_code_id" });
    Object.assign(entry, { class_code_id: code.id, class_code: code.code, class_description: code.description });
  }
  entry.clock_in_at = new Date(inMs).toISOString();
  entry.clock_out_at = outMs === null ? null : new Date(outMs).toISOString();
  entry.notes = trimmedNotes(input.notes);
  entry.version += 1;
  entry.corrections.push({
    id: entry.corrections.reduce((most, correction) => Math.max(most, correction.id), entry.id * 100) + 1,
    actor: user.full_name,
    changed_at: store.now().toISOString(),
    reason: input.reason,
    original,
    corrected: snapshotOf(entry),
  });
  entriesChanged(store);
  return entryView(store, entry, businessFacts(store, customer).get(entry.business_id));
}

export const routes = [
  {
    method: "GET",
    path: "/timekeeping/current",
    role: "employee",
    area: "timekeeping",
    handler({ store, customer, user }) {
      const entry = openShiftOf(store, customer, requireWorker(user));
      if (!entry) return null;
      const view = entryView(store, entry, businessFacts(store, customer).get(entry.business_id));
      const { project_id, project, clock_in_at, timezone, class_code, class_description } = view;
      return { project_id, project, clock_in_at, timezone, class_code, class_description };
    },
  },
  {
    method: "GET",
    path: "/timekeeping/mine",
    role: "employee",
    area: "timekeeping",
    query: PAGE,
    handler({ store, customer, user, queryInput }) {
      const number = requireWorker(user);
      return page(
        store,
        customer,
        sortedEntries(store, customer, `user ${number}`, (entry) => entry.user_id === number),
        queryInput.offset,
      );
    },
  },
  {
    method: "GET",
    path: "/timekeeping/timesheets",
    ...ADMINS_ONLY,
    query: { business_id: t.integer({ required: true }), ...PAGE },
    handler({ store, customer, queryInput }) {
      const business = findBusiness(store, customer, queryInput.business_id);
      const entries = sortedEntries(store, customer, `business ${business.id}`, (entry) => entry.business_id === business.id);
      return page(store, customer, entries, queryInput.offset);
    },
  },
  { method: "POST", path: "/timekeeping/clock-in", role: "employee", area: "timekeeping", body: PUNCH, handler: clockIn },
  { method: "POST", path: "/timekeeping/clock-out", role: "employee", area: "timekeeping", body: PUNCH, handler: clockOut },
  { method: "POST", path: "/timekeeping/entries/:id/corrections", ...ADMINS_ONLY, body: CORRECTION, handler: correct },
];

export const testRoutes = [
  {
    // For measurements: more workers with a shift on each of the last days.
    method: "POST",
    path: "/timekeeping/workforce",
    body: {
      employees: t.integer({ min: 1, max: 5000, default: 200 }),
      days: t.integer({ min: 1, max: 60, default: 14 }),
      customer_id: t.integer({ default: 1 }),
    },
    handler({ store, input }) {
      const added = growWorkforce(store, seedContext(store.now()), {
        customerId: input.customer_id,
        employees: input.employees,
        days: input.days,
      });
      entriesChanged(store);
      return { added };
    },
  },
];
