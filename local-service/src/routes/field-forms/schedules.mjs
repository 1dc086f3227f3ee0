// Repeating assignments of a form to an employee on a project. Creating one
// brings its pending reports up to today at once; a repeated request key
// answers the schedule it made before.
import { scoped } from "../../access.mjs";
import { HttpError, created } from "../../http.mjs";
import { t, validationFailure, valueError } from "../../validation.mjs";
import { isAssigned } from "../../store/seed/projectMembers.mjs";
import { FORM_MANAGERS, businessOf, isReadOnlyProject, publicSchedule } from "./fieldFormRecords.mjs";
import { requireVisibleProject, visibleProjectIds } from "../../shared/projectAccess.mjs";
import { bringSchedulesUpToDate, FORM_SCHEDULES, FORM_TEMPLATES } from "../../store/seed/formSchedules.mjs";
import { FORMS_AREA, isManager } from "../../shared/fieldReports.mjs";

const NEW_SCHEDULE = {
  template_id: t.integer({ required: true, min: 1 }),
  project_id: t.integer({ required: true, min: 1 }),
  assignee_auth_user_id: t.string({ required: true, trim: true, max: 200 }),
  starts_on: t.date({ required: true }),
  required_days: t.list(t.integer({ min: 0, max: 6 }), { nullable: true, default: null, min: 1 }),
  request_key: t.string({ required: true, trim: true, min: 1, max: 100 }),
};

export const routes = [
  {
    method: "GET",
    path: "/field-forms/schedules",
    ...FORMS_AREA,
    query: { business_id: t.integer({ required: true, min: 1 }), project_id: t.integer({ min: 1 }) },
    handler(context) {
      const { store, customer, user, queryInput } = context;
      businessOf(context, queryInput.business_id);
      if (queryInput.project_id !== undefined) requireVisibleProject(context, queryInput.project_id);
      const projects = visibleProjectIds(store, customer, user);
      return scoped(store.table(FORM_SCHEDULES), customer)
        .filter((schedule) => schedule.business_id === queryInput.business_id && projects.has(schedule.project_id))
        .filter((schedule) => queryInput.project_id === undefined || schedule.project_id === queryInput.project_id)
        .filter((schedule) => isManager(user) || schedule.assignee_id === user.id)
        .map((schedule) => publicSchedule(store, schedule));
    },
  },
  {
    method: "POST",
    path: "/field-forms/schedules",
    ...FORM_MANAGERS,
    body: NEW_SCHEDULE,
    handler(context) {
      const { store, customer, input } = context;
      const schedules = store.table(FORM_SCHEDULES);
      const repeated = scoped(schedules, customer).find((schedule) => schedule.request_key === input.request_key);
      if (repeated) return created(publicSchedule(store, repeated));
      const project = requireVisibleProject(context, input.project_id);
      if (isReadOnlyProject(project)) throw new HttpError(409, "Forms cannot be assigned on a completed or archived project.");
      const template = store.table(FORM_TEMPLATES).get(input.template_id);
      if (
        !template ||
        template.customer_id !== customer.id ||
        template.deleted_at ||
        template.business_id !== project.business_id
      ) {
        throw new HttpError(404, "Form not found.");
      }
      const assignee = store.users.get(input.assignee_auth_user_id);
      if (!assignee || assignee.customer_id !== customer.id || assignee.is_active === false)
        throw new HttpError(404, "Employee not found.");
      if (!isAssigned(store, project.id, assignee.id)) {
        throw validationFailure([
          valueError(["body", "assignee_auth_user_id"], "Give the employee access to this project under Employees first."),
        ]);
      }
      const schedule = schedules.insert({
        customer_id: customer.id,
        business_id: project.business_id,
        project_id: project.id,
        template_id: template.id,
        assignee_id: assignee.id,
        starts_on: input.starts_on,
        required_days: input.required_days,
        request_key: input.request_key,
        generated_through: null,
        created_at: store.now().toISOString(),
      });
      bringSchedulesUpToDate(store, customer);
      return created(publicSchedule(store, schedule));
    },
  },
];
