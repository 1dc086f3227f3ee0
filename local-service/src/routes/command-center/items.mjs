// The command-center items of a workspace: the list of one scope (every
// workspace the member sees with all_businesses=true, the member's personal
// workspace with personal=true, or one business), and capture, edit,
// completion and deletion. Personal items are seen only by their owner. The
// service owns the dates of operating procedures (items of "recurring"): the
// due date, the schedule's summary and the last completion; completing one
// adds the series' next task, which stays out of the list until it is due.
// Items the service keeps for lead follow-ups carry the source type "lead"
// and change only through their lead.
import { scopedFind } from "../../access.mjs";
import { HttpError, created, noContent } from "../../http.mjs";
import { recordHistory } from "../../history.mjs";
import { createRecord, deleteRecord } from "../../records.mjs";
import { BUSINESSES } from "../../store/seed/businesses.mjs";
import { COMMAND_CENTER_ITEMS, commandCenterItem, growItems } from "../../store/seed/commandCenter.mjs";
import { t, validationFailure, missingField, unprocessable } from "../../validation.mjs";
import { dateInZone, resolveZone } from "../../shared/dates.mjs";
import { businessesOf } from "../../shared/businesses.mjs";
import {
  FREQUENCIES,
  PROCEDURE_GROUPS,
  UNITS,
  normalizedSchedule,
  occurrenceAfter,
  procedureDates,
  scheduleErrors,
} from "../../shared/procedureRecurrence.mjs";

export const AREA = {
  role: "employee",
  area: "command_center",
  refusal: "Your Owner has not granted access to the command center.",
};
export const SCOPE = { all_businesses: t.boolean(), personal: t.boolean(), business_id: t.integer({ min: 1 }) };
export const SECTIONS = ["today", "waiting", "triggers", "recurring", "inbox"];
const RECURRING = "recurring";
const BUSINESS_NOT_FOUND = "Business not found.";
const LEAD_ITEM = "This follow-up belongs to a lead. Change it on the Leads page.";

export const SCHEDULE_FIELDS = {
  interval: t.integer({ required: true, min: 1, max: 100 }),
  unit: t.enum(UNITS, { required: true }),
  weekdays: t.list(t.integer({ min: 0, max: 6 }), { required: true, max: 7 }),
  day_mode: t.enum(["day_of_month", "last_day"], { required: true }),
  month_day: t.integer({ nullable: true, min: 1, max: 31 }),
  month: t.integer({ nullable: true, min: 1, max: 12 }),
  missing_day_policy: t.enum(["last_day", "skip"], { required: true }),
};
export const RECURRENCE = {
  procedure_group: t.enum(PROCEDURE_GROUPS, { nullable: true }),
  recurrence_type: t.enum(FREQUENCIES, { nullable: true }),
  recurrence_schedule: t.object(SCHEDULE_FIELDS, { nullable: true }),
  recurrence_anchor_on: t.date({ nullable: true }),
};
export const TEXT = {
  title: t.string({ required: true, trim: true, min: 1, max: 255 }),
  description: t.string({ nullable: true, trim: true, max: 4000 }),
};
const NEW_ITEM = {
  business_id: t.integer({ nullable: true, min: 1 }),
  personal: t.boolean({ required: true }),
  section: t.enum(SECTIONS, { required: true }),
  ...TEXT,
  ...RECURRENCE,
  due_on: t.date({ nullable: true }),
  is_completed: t.boolean(),
};
const ITEM_CHANGES = { ...TEXT, ...RECURRENCE, is_completed: t.boolean() };

/** The shared businesses the user works in, by id: the business workspaces of their lists. */
export function usableBusinesses(store, customer, user) {
  return new Map(
    businessesOf(store, customer, user)
      .filter((business) => !business.is_personal)
      .map((business) => [business.id, business]),
  );
}

/** The business time zone an item's dates are told in: its business's, else the member's primary business's. */
function zoneOf(store, user, businessId) {
  const business = store.table(BUSINESSES).get(businessId ?? user.primary_business_id);
  return business?.timezone;
}

export const todayFor = (store, user, businessId) => dateInZone(store.now(), resolveZone(zoneOf(store, user, businessId)));

/** Section, then position, then id: the order the page shows. */
export function inOrder(a, b) {
  return a.section.localeCompare(b.section) || a.position - b.position || a.id - b.id;
}

export function publicItem({
  customer_id: _customer,
  owner_user_id: _owner,
  series_id: _series,
  hidden_until_due: _hidden,
  next_task_id: _next,
  previous_completion: _previous,
  ...item
}) {
  return item;
}

export function isDue(store, user, item) {
  return !item.hidden_until_due || item.due_on <= todayFor(store, user, item.business_id);
}

/**
 * Whether an item lies in the workspace scope of a list query: every workspace
 * the member sees, the member's personal one or one live business.
 */
export function scopeFilter(store, customer, user, query) {
  const businesses = usableBusinesses(store, customer, user);
  const personal = (item) => item.business_id === null && item.owner_user_id === user.id;
  if (query.all_businesses) return (item) => personal(item) || businesses.has(item.business_id);
  if (query.personal) return personal;
  if (query.business_id !== undefined) {
    if (!businesses.has(query.business_id)) throw new HttpError(404, BUSINESS_NOT_FOUND);
    return (item) => item.business_id === query.business_id;
  }
  throw new HttpError(422, "Choose a scope: all_businesses, personal or business_id.");
}

/** The customer's item with this id, when the member may see it; 404 otherwise. */
export function findItem({ store, customer, user, params }) {
  const item = scopedFind(store.table(COMMAND_CENTER_ITEMS), customer, params.id, "Item not found.");
  const visible =
    item.business_id === null ? item.owner_user_id === user.id : usableBusinesses(store, customer, user).has(item.business_id);
  if (!visible || !isDue(store, user, item)) throw new HttpError(404, "Item not found.");
  return item;
}

/** The stored recurrence fields of an item of `section`, checked together; null outside Operating Procedures. */
export function recurrenceOf(section, input) {
  if (section !== RECURRING) {
    return { procedure_group: null, recurrence_type: null, recurrence_schedule: null, recurrence_anchor_on: null };
  }
  const errors = [];
  const type = input.recurrence_type;
  if (!type) errors.push(missingField(["body", "recurrence_type"]));
  if (!input.recurrence_anchor_on) errors.push(missingField(["body", "recurrence_anchor_on"]));
  // Only a legacy Custom procedure may come back (through an undo) without a schedule.
  if (!input.recurrence_schedule && type !== "custom") errors.push(missingField(["body", "recurrence_schedule"]));
  if (input.recurrence_schedule && type) errors.push(...scheduleErrors(type, input.recurrence_schedule));
  if (errors.length > 0) throw validationFailure(errors);
  return {
    procedure_group: input.procedure_group ?? type,
    recurrence_type: type,
    recurrence_schedule: input.recurrence_schedule ? normalizedSchedule(input.recurrence_schedule) : null,
    recurrence_anchor_on: input.recurrence_anchor_on,
  };
}

/** The next position of a section in one workspace. */
function nextPosition(store, customer, { business_id, owner_user_id, section }) {
  const positions = store
    .table(COMMAND_CENTER_ITEMS)
    .where(
      (item) =>
        item.customer_id === customer.id &&
        item.section === section &&
        item.business_id === business_id &&
        item.owner_user_id === owner_user_id,
    )
    .map((item) => item.position);
  return positions.length === 0 ? 0 : Math.max(...positions) + 1;
}

function seriesOf(store, item) {
  if (item.series_id == null) return [item];
  return store.table(COMMAND_CENTER_ITEMS).where((entry) => entry.series_id === item.series_id);
}

/** Completing a procedure records the day and adds the series' next task, hidden until due. */
function completeProcedure(context, item, today) {
  const { store } = context;
  const series = seriesOf(store, item);
  item.previous_completion = item.last_completed_on;
  for (const task of series) task.last_completed_on = today;
  const schedule = item.recurrence_schedule;
  if (!schedule || item.recurrence_needs_repair) return;
  const from = item.due_on && item.due_on > today ? item.due_on : today;
  const nextDue = occurrenceAfter(schedule, item.recurrence_anchor_on, from);
  if (!nextDue) return;
  const { id: _id, previous_completion: _previous, next_task_id: _next, ...fields } = item;
  const next = store
    .table(COMMAND_CENTER_ITEMS)
    .insert({ ...fields, due_on: nextDue, is_completed: false, hidden_until_due: true });
  item.next_task_id = next.id;
}

/** Re-opening takes back what the completion did, unless the next task is already shown or done. */
function reopenProcedure({ store, user }, item) {
  const table = store.table(COMMAND_CENTER_ITEMS);
  const next = item.next_task_id ? table.get(item.next_task_id) : null;
  if (next && !next.is_completed && !isDue(store, user, next)) table.delete(next.id);
  item.next_task_id = null;
  if (item.previous_completion !== undefined) {
    for (const task of seriesOf(store, item)) task.last_completed_on = item.previous_completion;
    item.previous_completion = undefined;
  }
}

export const routes = [
  {
    method: "GET",
    path: "/command-center/items",
    ...AREA,
    query: SCOPE,
    handler({ store, customer, user, queryInput }) {
      const belongs = scopeFilter(store, customer, user, queryInput);
      return store
        .table(COMMAND_CENTER_ITEMS)
        .where((item) => item.customer_id === customer.id && belongs(item) && isDue(store, user, item))
        .sort(inOrder)
        .map(publicItem);
    },
  },
  {
    method: "POST",
    path: "/command-center/items",
    ...AREA,
    body: NEW_ITEM,
    handler(context) {
      const { store, customer, user, input } = context;
      const businessId = input.business_id ?? null;
      if (input.personal !== (businessId === null)) {
        throw unprocessable(["body", "personal"], "An item belongs either to a business or to the personal workspace.");
      }
      if (businessId !== null && !usableBusinesses(store, customer, user).has(businessId))
        throw new HttpError(404, BUSINESS_NOT_FOUND);
      const recurrence = recurrenceOf(input.section, input);
      const workspace = { business_id: businessId, owner_user_id: businessId === null ? user.id : null, section: input.section };
      const today = todayFor(store, user, businessId);
      const dates =
        input.section === RECURRING ? procedureDates(recurrence, today, input.due_on) : { due_on: input.due_on ?? null };
      const item = createRecord(
        context,
        COMMAND_CENTER_ITEMS,
        commandCenterItem({
          customer_id: customer.id,
          ...workspace,
          title: input.title,
          description: input.description || null,
          ...recurrence,
          ...dates,
          is_completed: input.is_completed ?? false,
          position: nextPosition(store, customer, workspace),
        }),
        { objectType: "command_center_item" },
      );
      item.series_id = item.id;
      return created(publicItem(item));
    },
  },
  {
    method: "PATCH",
    path: "/command-center/items/:id",
    ...AREA,
    body: ITEM_CHANGES,
    partial: true,
    handler(context) {
      const { store, user, input } = context;
      const item = findItem(context);
      if (item.source_type === "lead") throw new HttpError(409, LEAD_ITEM);
      const today = todayFor(store, user, item.business_id);
      if ("is_completed" in input) {
        if (input.is_completed && !item.is_completed && item.section === RECURRING) completeProcedure(context, item, today);
        if (!input.is_completed && item.is_completed && item.section === RECURRING) reopenProcedure(context, item);
        item.is_completed = input.is_completed;
      } else {
        if (input.title === undefined) throw validationFailure([missingField(["body", "title"])]);
        const recurrence = recurrenceOf(item.section, { ...item, ...input });
        Object.assign(item, { title: input.title, description: input.description || null, ...recurrence });
        // A completed task keeps the day it was due; a schedule-less legacy one keeps whatever it had.
        const keptDue = item.is_completed || !recurrence.recurrence_schedule ? item.due_on : undefined;
        if (item.section === RECURRING) Object.assign(item, procedureDates(recurrence, today, keptDue));
      }
      recordHistory(context, { eventType: "update", objectType: "command_center_item", record: item });
      return publicItem(item);
    },
  },
  {
    method: "DELETE",
    path: "/command-center/items/:id",
    ...AREA,
    handler(context) {
      const item = findItem(context);
      if (item.source_type === "lead") throw new HttpError(409, LEAD_ITEM);
      deleteRecord(context, COMMAND_CENTER_ITEMS, item, { objectType: "command_center_item" });
      return noContent();
    },
  },
];

export const testRoutes = [
  // {count, customer_id?}: adds plain items spread over the customer's workspaces, for the command-center benchmark.
  {
    method: "POST",
    path: "/command-center/grow",
    body: { count: t.integer({ required: true, min: 1, max: 100_000 }), customer_id: t.integer({ default: 1 }) },
    handler({ store, input }) {
      if (!store.customers.get(input.customer_id)) throw new HttpError(404, "No such customer.");
      growItems(store, input.customer_id, input.count);
      return { count: store.table(COMMAND_CENTER_ITEMS).where((item) => item.customer_id === input.customer_id).length };
    },
  },
];
