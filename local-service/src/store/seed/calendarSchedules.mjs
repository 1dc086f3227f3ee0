// What the calendar page draws besides events: scheduled workdays of project
// tasks (allocations with zero-hour days, manual locks, unusual or empty work
// days, tasks crossing week rows) and crowded days of events (six single-day
// events on one day, overlapping multi-day events), and a chain of three tasks
// each waiting for the one before, which a dragged task pushes along. `grow` adds bulk events and
// tasks to one customer for the calendar benchmark; the lead follow-ups the
// calendar shows are the leads' own (their seed grows too).
import { weekdayOf } from "../../shared/dates.mjs";
import { PROJECT_ITEMS, PROJECTS } from "./projects.mjs";
import { CALENDAR_EVENTS, newCalendarEvent } from "./calendar.mjs";
import { DEMO_OWNER_EMAIL } from "./customers.mjs";

export const LEAD_FOLLOW_UPS = "lead-follow-ups";

/** The allocations of a task's work days from start to finish: `hours` each, 0 on the days listed. */
function allocations(context, startDays, finishDays, workDays, hours, zeroDays = []) {
  const list = [];
  for (let days = startDays; days <= finishDays; days += 1) {
    const weekday = weekdayOf(context.date(days));
    if (workDays.includes(weekday)) list.push({ date: context.date(days), hours: zeroDays.includes(days) ? 0 : hours });
  }
  return list;
}

/** Days from today to the given weekday on or after `days`. */
function alignTo(context, days, weekday) {
  return days + ((weekday - weekdayOf(context.date(days)) + 7) % 7);
}

function scheduleTasks(store, context, customerId) {
  const activeProjects = store
    .table(PROJECTS)
    .where(
      (project) =>
        project.customer_id === customerId && !project.archived_at && project.status !== "completed" && project.business_id !== 1,
    );
  const tasks = activeProjects.flatMap((project) =>
    store
      .table(PROJECT_ITEMS)
      .where((item) => item.project_id === project.id && item.category === "project_tasks" && !item.is_completed)
      .slice(0, 2),
  );
  const monday = alignTo(context, -14, 1);
  const weekdays = [1, 2, 3, 4, 5];
  const plans = [
    // Monday to Friday with a zero-hour Tuesday: two segments.
    { start: monday, finish: monday + 4, work_days: weekdays, hours: 8, zero: [monday + 1] },
    // Thursday to the next Tuesday: crosses a week row.
    { start: monday + 3, finish: monday + 8, work_days: weekdays, hours: 6 },
    // A manual finish: one bar whatever the allocations say.
    { start: monday + 7, finish: monday + 11, work_days: weekdays, hours: 7.5, zero: [monday + 8], manual_finish: true },
    // Empty work days: drawn Monday to Friday.
    { start: monday + 14, finish: monday + 18, work_days: [], hours: null },
    // An unusual week: Monday, Wednesday and Saturday.
    { start: monday + 14, finish: monday + 26, work_days: [1, 3, 6], hours: 4 },
    // Locked start and finish.
    { start: monday + 21, finish: monday + 23, work_days: weekdays, hours: 8, manual_start: true, manual_finish: true },
    // Overlapping tasks in the current week.
    { start: monday + 14, finish: monday + 16, work_days: weekdays, hours: 8 },
    { start: monday + 15, finish: monday + 22, work_days: [0, 1, 2, 3, 4, 5, 6], hours: 5 },
  ];
  tasks.forEach((task, index) => {
    const plan = plans[index % plans.length];
    const shift = 7 * Math.floor(index / plans.length) * (index % 2 ? 1 : -1);
    const start = plan.start + shift;
    const finish = plan.finish + shift;
    Object.assign(task, {
      scheduled_start: context.date(start),
      scheduled_finish: context.date(finish),
      work_days: plan.work_days,
      scheduled_workday_allocations:
        plan.hours === null
          ? null
          : allocations(
              context,
              start,
              finish,
              plan.work_days.length ? plan.work_days : weekdays,
              plan.hours,
              (plan.zero ?? []).map((day) => day + shift),
            ),
      manual_start: plan.manual_start ? context.date(start) : null,
      manual_finish: plan.manual_finish ? context.date(finish) : null,
      task_status: task.task_status ?? "not_started",
    });
  });
}

export const CHAIN_PROJECT_NAME = "Oak Ave Bathroom";

/** Three unscheduled tasks of a Denver project, from next week's Monday, each the predecessor of the next. */
function dependentChain(store, context, customerId) {
  const [project] = store
    .table(PROJECTS)
    .where((item) => item.customer_id === customerId && item.business_id === 2 && item.name === CHAIN_PROJECT_NAME);
  if (!project) return;
  const chain = store
    .table(PROJECT_ITEMS)
    .where((item) => item.project_id === project.id && item.category === "project_tasks" && !item.scheduled_start)
    .slice(0, 3);
  const monday = alignTo(context, 1, 1);
  const plans = [
    { days: [0, 1], hours: [8, 4] },
    { days: [2, 3], hours: [8, 2] },
    { days: [4], hours: [6] },
  ];
  chain.forEach((task, index) => {
    const plan = plans[index];
    Object.assign(task, {
      predecessor_id: index === 0 ? null : chain[index - 1].id,
      estimated_hours: plan.hours.reduce((sum, hours) => sum + hours, 0),
      scheduled_start: context.date(monday + plan.days[0]),
      scheduled_finish: context.date(monday + plan.days.at(-1)),
      work_days: [1, 2, 3, 4, 5],
      scheduled_workday_allocations: plan.days.map((day, at) => ({ date: context.date(monday + day), hours: plan.hours[at] })),
      manual_start: null,
      manual_finish: null,
      is_manually_constrained: false,
      task_status: "not_started",
    });
  });
}

function crowdedDays(store, context, ownerId) {
  const insert = (fields) =>
    store.table(CALENDAR_EVENTS).insert(
      newCalendarEvent({
        customer_id: 1,
        owner_user_id: ownerId,
        business_id: 2,
        timezone: "America/Denver",
        created_at: context.at(-20),
        updated_at: context.at(-20),
        ...fields,
      }),
    );
  const crowded = context.date(2);
  for (let index = 0; index < 6; index += 1) {
    insert({
      title: `Crew check-in ${index + 1}`,
      start_date: crowded,
      end_date: crowded,
      start_time: `${String(7 + index).padStart(2, "0")}:00`,
      end_time: `${String(7 + index).padStart(2, "0")}:45`,
    });
  }
  insert({ title: "Roof tear-off window", start_date: context.date(3), end_date: context.date(7), all_day: true });
  insert({ title: "Dumpster on site", start_date: context.date(4), end_date: context.date(9), all_day: true });
}

export default {
  name: LEAD_FOLLOW_UPS,
  seed(store, context) {
    scheduleTasks(store, context, 1);
    dependentChain(store, context, 1);
    crowdedDays(store, context, store.findUserByEmail(DEMO_OWNER_EMAIL).id);
  },
  grow(store, context, { count, customerId }) {
    const users = store.usersOf(customerId);
    const owner = users.find((user) => user.is_owner) ?? users[0];
    const businessIds = store
      .table("businesses")
      .where((business) => business.customer_id === customerId && !business.is_personal)
      .map((business) => business.id);
    if (businessIds.length === 0) return;
    // About 3 % of the count as unscheduled tasks given a week of work each (2,000 give 300 workdays).
    const idle = store
      .table(PROJECT_ITEMS)
      .where(
        (item) =>
          item.customer_id === customerId && item.category === "project_tasks" && item.project_id && !item.scheduled_start,
      );
    idle.slice(0, Math.ceil(count * 0.03)).forEach((task, index) => {
      const start = alignTo(context, (index % 4) * 7 - 14, 1);
      Object.assign(task, {
        scheduled_start: context.date(start),
        scheduled_finish: context.date(start + 4),
        work_days: [1, 2, 3, 4, 5],
        scheduled_workday_allocations: allocations(context, start, start + 4, [1, 2, 3, 4, 5], 8),
      });
    });
    for (let index = 0; index < count; index += 1) {
      const days = (index % 42) - 14;
      const length = index % 5 === 0 ? 1 + (index % 4) : 0;
      store.table(CALENDAR_EVENTS).insert(
        newCalendarEvent({
          customer_id: customerId,
          owner_user_id: owner?.id ?? null,
          business_id: businessIds[index % businessIds.length],
          timezone: "America/Denver",
          title: `Bulk event ${index + 1}`,
          start_date: context.date(days),
          end_date: context.date(days + length),
          all_day: length > 0,
          start_time: length > 0 ? null : "09:00",
          end_time: length > 0 ? null : "10:00",
          recurrence_rule: index % 50 === 0 ? "FREQ=WEEKLY" : null,
          created_at: context.at(-1),
          updated_at: context.at(-1),
        }),
      );
    }
  },
};
