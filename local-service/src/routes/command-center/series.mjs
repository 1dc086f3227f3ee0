// Recurring series: the authoritative record of one operating procedure's
// repetition, told from its tasks (every task of a series shares its
// series_id). A series is listed even while its next task is hidden until due,
// and editing it changes every task of the series: the text and schedule, and
// the due date of the tasks still open.
import { HttpError } from "../../http.mjs";
import { recordHistory } from "../../history.mjs";
import { COMMAND_CENTER_ITEMS } from "../../store/seed/commandCenter.mjs";
import { validationFailure, missingField } from "../../validation.mjs";
import { addDays } from "../../shared/dates.mjs";
import { AREA, RECURRENCE, SCOPE, TEXT, recurrenceOf, scopeFilter, todayFor, usableBusinesses } from "./items.mjs";
import { occurrenceOnOrAfter, summaryOf } from "../../shared/procedureRecurrence.mjs";

const RECURRING = "recurring";
const SERIES_CHANGES = { ...TEXT, ...RECURRENCE };

/** The task that speaks for its series: the open one due last, else the newest. */
function currentTask(tasks) {
  const open = tasks.filter((task) => !task.is_completed);
  const pool = open.length > 0 ? open : tasks;
  return pool.reduce((best, task) =>
    (task.due_on ?? "") > (best.due_on ?? "") || ((task.due_on ?? "") === (best.due_on ?? "") && task.id > best.id) ? task : best,
  );
}

function seriesRecord(seriesId, tasks) {
  const task = currentTask(tasks);
  return {
    id: seriesId,
    business_id: task.business_id,
    section: RECURRING,
    title: task.title,
    description: task.description,
    procedure_group: task.procedure_group,
    recurrence_type: task.recurrence_type,
    recurrence_schedule: task.recurrence_schedule,
    recurrence_anchor_on: task.recurrence_anchor_on,
    recurrence_summary: task.recurrence_summary,
    recurrence_needs_repair: task.recurrence_needs_repair,
    due_on: task.is_completed ? null : task.due_on,
    last_completed_on:
      tasks
        .map((entry) => entry.last_completed_on)
        .filter(Boolean)
        .sort()
        .at(-1) ?? null,
  };
}

/** The customer's operating-procedure tasks, grouped by series, in first-task order. */
function seriesTasks(store, customer, belongs) {
  const bySeries = new Map();
  const tasks = store
    .table(COMMAND_CENTER_ITEMS)
    .where(
      (item) => item.customer_id === customer.id && item.section === RECURRING && item.source_type !== "lead" && belongs(item),
    )
    .sort((a, b) => a.position - b.position || a.id - b.id);
  for (const task of tasks) {
    const id = task.series_id ?? task.id;
    if (!bySeries.has(id)) bySeries.set(id, []);
    bySeries.get(id).push(task);
  }
  return bySeries;
}

/** The open task's next due date under a new schedule; a task waiting after a completion stays after it. */
function dueUnder(recurrence, task, today) {
  const schedule = recurrence.recurrence_schedule;
  if (!schedule) return task.due_on;
  let from = recurrence.recurrence_anchor_on > today ? recurrence.recurrence_anchor_on : today;
  if (task.last_completed_on && task.last_completed_on >= from) from = addDays(task.last_completed_on, 1);
  return occurrenceOnOrAfter(schedule, recurrence.recurrence_anchor_on, from);
}

export const routes = [
  {
    method: "GET",
    path: "/command-center/recurring-series",
    ...AREA,
    query: SCOPE,
    handler({ store, customer, user, queryInput }) {
      const belongs = scopeFilter(store, customer, user, queryInput);
      return [...seriesTasks(store, customer, belongs)].map(([id, tasks]) => seriesRecord(id, tasks));
    },
  },
  {
    method: "PATCH",
    path: "/command-center/recurring-series/:id",
    ...AREA,
    body: SERIES_CHANGES,
    partial: true,
    handler(context) {
      const { store, customer, user, input, params } = context;
      const seriesId = Number(params.id);
      const businesses = usableBusinesses(store, customer, user);
      const visible = (item) => (item.business_id === null ? item.owner_user_id === user.id : businesses.has(item.business_id));
      const tasks = seriesTasks(store, customer, (item) => visible(item) && (item.series_id ?? item.id) === seriesId).get(
        seriesId,
      );
      if (!tasks) throw new HttpError(404, "Series not found.");
      if (input.title === undefined) throw validationFailure([missingField(["body", "title"])]);
      const recurrence = recurrenceOf(RECURRING, { ...currentTask(tasks), ...input });
      const summary = recurrence.recurrence_schedule ? summaryOf(recurrence.recurrence_schedule) : null;
      for (const task of tasks) {
        Object.assign(task, {
          title: input.title,
          description: input.description || null,
          ...recurrence,
          recurrence_summary: summary,
          recurrence_needs_repair: !recurrence.recurrence_schedule,
        });
        if (!task.is_completed) task.due_on = dueUnder(recurrence, task, todayFor(store, user, task.business_id));
      }
      const record = seriesRecord(seriesId, tasks);
      recordHistory(context, { eventType: "update", objectType: "command_center_item", record: currentTask(tasks) });
      return record;
    },
  },
];
