// A service project's schedule: generating it from the start date, the
// business's work days and hours, the estimates and predecessors; moving one
// task's start or finish by hand (asking for confirmation before dependants
// shift); and unlocking a task pinned by manual dates, refused when its dates
// changed meanwhile.
import { HttpError } from "../../http.mjs";
import { recordHistory } from "../../history.mjs";
import { updateRecord } from "../../records.mjs";
import { scopedFind } from "../../access.mjs";
import { BUSINESSES } from "../../store/seed/businesses.mjs";
import { PROJECT_ITEMS } from "../../store/seed/projects.mjs";
import { t } from "../../validation.mjs";
import { PROJECT_WRITE, byPosition, requireVisibleProject, publicRecord } from "../../shared/projectAccess.mjs";
import { generateSchedule } from "./scheduleTasks.mjs";
import { planTaskMove } from "./taskMoves.mjs";

export const UNLOCK_MISMATCH = "This task’s manual dates changed since you loaded it. Refresh and try again.";
export const LOCKED_TASK = "This task is pinned by manual dates. Unlock it before moving or resizing it.";
export const FINISH_BEFORE_START = "Project task finish cannot be before its start.";

/** The refusal that asks the client to confirm before dependants move. */
export function downstreamRefusal(task, shifted) {
  const names = shifted.map((item) => `"${item.title}"`).join(", ");
  const count = shifted.length === 1 ? "1 dependent task" : `${shifted.length} dependent tasks`;
  return `Confirm the downstream shift: moving "${task.title}" also moves ${count} (${names}).`;
}

/** The member's scheduled project task of the path, in a project that can change. */
function findScheduledTask(context) {
  const { store, customer, params } = context;
  const task = scopedFind(store.table(PROJECT_ITEMS), customer, params.id, "Project task not found.");
  if (task.category !== "project_tasks") throw new HttpError(422, "Only project tasks can be scheduled.");
  const project = requireVisibleProject(context, task.project_id);
  if (project.archived_at) throw new HttpError(409, "Restore the project before changing its schedule.");
  return { task, project };
}

export const routes = [
  {
    method: "POST",
    path: "/field-notes/projects/:id/schedule",
    ...PROJECT_WRITE,
    handler(context) {
      const { store } = context;
      const project = requireVisibleProject(context);
      if (project.archived_at) throw new HttpError(409, "Restore the project before generating its schedule.");
      if (project.project_type !== "service") throw new HttpError(422, "Only service projects have a task schedule.");
      if (!project.start_date) throw new HttpError(422, "Set and save the project start date before generating the schedule.");
      const tasks = store
        .table(PROJECT_ITEMS)
        .where((item) => item.project_id === project.id && item.category === "project_tasks")
        .sort(byPosition);
      const business = store.table(BUSINESSES).get(project.business_id);
      const { results, estimatedFinish, warnings } = generateSchedule(project.start_date, tasks, business);
      for (const task of tasks) Object.assign(task, results.get(task.id));
      project.estimated_finish = estimatedFinish;
      recordHistory(context, {
        eventType: "update",
        objectType: "project",
        record: project,
        summary: `Schedule generated: ${project.name}`,
      });
      return { warnings };
    },
  },
  {
    method: "PATCH",
    path: "/field-notes/tasks/:id/schedule",
    ...PROJECT_WRITE,
    body: { scheduled_start: t.date(), scheduled_finish: t.date(), confirm_downstream_shift: t.boolean({ default: false }) },
    handler(context) {
      const { store, input } = context;
      // The task first: a task the user may not see is not found, whatever the request says.
      const { task, project } = findScheduledTask(context);
      const hasStart = input.scheduled_start !== undefined;
      if (hasStart === (input.scheduled_finish !== undefined))
        throw new HttpError(422, "Send either scheduled_start or scheduled_finish.");
      if (!task.scheduled_start) throw new HttpError(422, "Generate the project schedule before moving this task.");
      if (task.manual_start || task.manual_finish) throw new HttpError(409, LOCKED_TASK);
      if (!hasStart && input.scheduled_finish < task.scheduled_start) throw new HttpError(422, FINISH_BEFORE_START);
      const tasks = store
        .table(PROJECT_ITEMS)
        .where((item) => item.project_id === project.id && item.category === "project_tasks");
      const plan = planTaskMove(task, input, tasks, store.table(BUSINESSES).get(project.business_id));
      const shifted = tasks.filter((item) => item.id !== task.id && plan.has(item.id));
      if (shifted.length > 0 && !input.confirm_downstream_shift) throw new HttpError(409, downstreamRefusal(task, shifted));
      const now = store.now().toISOString();
      for (const item of [task, ...shifted]) Object.assign(item, plan.get(item.id), { updated_at: now });
      const finishes = tasks
        .map((item) => item.scheduled_finish)
        .filter(Boolean)
        .sort();
      project.estimated_finish = finishes.at(-1) ?? project.estimated_finish ?? null;
      recordHistory(context, {
        eventType: "update",
        objectType: "field_note_item",
        record: task,
        summary: `Task rescheduled: ${task.title}`,
      });
      return { task: publicRecord(task), shifted_task_ids: shifted.map((item) => item.id) };
    },
  },
  {
    method: "PATCH",
    path: "/field-notes/tasks/:id/unlock",
    ...PROJECT_WRITE,
    body: {
      expected_manual_start: t.date({ required: true, nullable: true }),
      expected_manual_finish: t.date({ required: true, nullable: true }),
    },
    handler(context) {
      const { store, customer, params, input } = context;
      const task = scopedFind(store.table(PROJECT_ITEMS), customer, params.id, "Project task not found.");
      if (task.project_id !== null) requireVisibleProject(context, task.project_id);
      if (task.category !== "project_tasks") throw new HttpError(422, "Only project tasks can be unlocked.");
      if (
        (task.manual_start ?? null) !== input.expected_manual_start ||
        (task.manual_finish ?? null) !== input.expected_manual_finish
      ) {
        throw new HttpError(409, UNLOCK_MISMATCH);
      }
      const changes = {
        manual_start: null,
        manual_finish: null,
        is_manually_constrained: false,
        updated_at: store.now().toISOString(),
      };
      updateRecord(context, task, changes, { objectType: "field_note_item", summary: `Task unlocked: ${task.title}` });
      return publicRecord(task);
    },
  },
];
