// A service project's schedule: generating it from the start date, the
// business's work days and hours, the estimates and predecessors; and unlocking
// a task pinned by manual dates, refused when its dates changed meanwhile.
import { HttpError } from "../../http.mjs";
import { recordHistory } from "../../history.mjs";
import { scopedFind } from "../../access.mjs";
import { BUSINESSES } from "../../store/seed/businesses.mjs";
import { PROJECT_ITEMS } from "../../store/seed/projects.mjs";
import { t } from "../../validation.mjs";
import { PROJECT_WRITE, byPosition, findProject, publicRecord } from "./projectAccess.mjs";
import { generateSchedule } from "./scheduleTasks.mjs";

export const UNLOCK_MISMATCH = "This task’s manual dates changed since you loaded it. Refresh and try again.";

export const routes = [
  {
    method: "POST",
    path: "/field-notes/projects/:id/schedule",
    ...PROJECT_WRITE,
    handler(context) {
      const { store } = context;
      const project = findProject(context);
      if (project.archived_at) throw new HttpError(409, "Restore the project before generating its schedule.");
      if (project.project_type !== "service") throw new HttpError(422, "Only service projects have a task schedule.");
      if (!project.start_date) throw new HttpError(422, "Set and save the project start date before generating the schedule.");
      const tasks = store.table(PROJECT_ITEMS).where((item) => item.project_id === project.id && item.category === "project_tasks").sort(byPosition);
      const business = store.table(BUSINESSES).get(project.business_id);
      const { results, estimatedFinish, warnings } = generateSchedule(project.start_date, tasks, business);
      for (const task of tasks) Object.assign(task, results.get(task.id));
      project.estimated_finish = estimatedFinish;
      recordHistory(context, { eventType: "update", objectType: "project", record: project, summary: `Schedule generated: ${project.name}` });
      return { warnings };
    },
  },
  {
    method: "PATCH",
    path: "/field-notes/tasks/:id/unlock",
    ...PROJECT_WRITE,
    body: { expected_manual_start: t.date({ required: true, nullable: true }), expected_manual_finish: t.date({ required: true, nullable: true }) },
    handler(context) {
      const { store, customer, params, input } = context;
      const task = scopedFind(store.table(PROJECT_ITEMS), customer, params.id, "Project task not found.");
      if (task.project_id !== null) findProject(context, task.project_id);
      if (task.category !== "project_tasks") throw new HttpError(422, "Only project tasks can be unlocked.");
      if ((task.manual_start ?? null) !== input.expected_manual_start || (task.manual_finish ?? null) !== input.expected_manual_finish) {
        throw new HttpError(409, UNLOCK_MISMATCH);
      }
      Object.assign(task, { manual_start: null, manual_finish: null, is_manually_constrained: false, updated_at: store.now().toISOString() });
      recordHistory(context, { eventType: "update", objectType: "field_note_item", record: task, summary: `Task unlocked: ${task.title}` });
      return publicRecord(task);
    },
  },
];
