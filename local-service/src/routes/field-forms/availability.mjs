// Which businesses and projects an employee has field forms to fill for: the
// projects of their schedules and of their pending reports, and any the tests
// add through the hook below.
import { scoped } from "../../access.mjs";
import { HttpError, noContent } from "../../http.mjs";
import { t } from "../../validation.mjs";
import { FIELD_REPORTS, FORM_SCHEDULES, bringSchedulesUpToDate } from "../../store/seed/formSchedules.mjs";

const ASSIGNMENTS = "form-assignments";

function assignmentsOf(store, customer, user) {
  bringSchedulesUpToDate(store, customer);
  const found = new Map();
  const add = (businessId, projectId) =>
    found.set(`${businessId}:${projectId}`, { business_id: businessId, project_id: projectId });
  for (const schedule of scoped(store.table(FORM_SCHEDULES), customer))
    if (schedule.assignee_id === user.id) add(schedule.business_id, schedule.project_id);
  for (const report of scoped(store.table(FIELD_REPORTS), customer)) {
    if (report.assignee_id === user.id && report.status === "pending") add(report.business_id, report.project_id);
  }
  return [...found.values()];
}

export const routes = [
  {
    method: "GET",
    path: "/field-forms/availability",
    role: "employee",
    area: "forms",
    handler: ({ store, customer, user }) => ({
      assignments: [...assignmentsOf(store, customer, user), ...(store.collection(ASSIGNMENTS).get(user.id) ?? [])],
    }),
  },
];

export const testRoutes = [
  // Assigns a project's forms to an account ({email, project_id}).
  {
    method: "POST",
    path: "/form-assignments",
    body: { email: t.string({ required: true }), project_id: t.integer({ required: true }) },
    handler({ store, input }) {
      const user = store.findUserByEmail(input.email);
      if (!user) throw new HttpError(404, "Not found");
      const assignments = store.collection(ASSIGNMENTS);
      assignments.set(user.id, [...(assignments.get(user.id) ?? []), { project_id: input.project_id }]);
      return noContent();
    },
  },
];
