// What the field-form routes share: the records as the service answers them,
// and who may see whose reports. The tables and the offered form are in
// store/seed/formSchedules.mjs; what the dashboard reads too, in
// shared/fieldReports.mjs.
import { scoped, scopedFind } from "../../access.mjs";
import { HttpError } from "../../http.mjs";
import { isManager } from "../../shared/fieldReports.mjs";
import { BUSINESSES } from "../../store/seed/businesses.mjs";
import { FIELD_REPORTS, FORM_TEMPLATES, userName } from "../../store/seed/formSchedules.mjs";
import { PROJECTS } from "../../store/seed/projects.mjs";
import { workedBusinessIds } from "../../shared/businesses.mjs";
import { maySeeProject, visibleProjectIds } from "../../shared/projectAccess.mjs";

const REPORT_NOT_FOUND = "Report not found.";

export const FORM_MANAGERS = { area: "forms", role: "admin", refusal: "Only an owner or administrator can manage forms." };

/** The business of this id if the user works in it; 404 otherwise. */
export function businessOf({ store, customer, user }, id) {
  const business = scopedFind(store.table(BUSINESSES), customer, id, "Business not found.");
  if (!workedBusinessIds(store, customer, user).has(business.id)) throw new HttpError(404, "Business not found.");
  return business;
}

/** Completed and archived projects keep their reports as they are. */
export const isReadOnlyProject = (project) => Boolean(project.archived_at) || project.status === "completed";

export function publicTemplate({
  customer_id: _customer,
  business_id: _business,
  source_template_id: _source,
  deleted_at: _deleted,
  ...template
}) {
  return template;
}

export function publicSchedule(store, schedule) {
  const template = store.table(FORM_TEMPLATES).get(schedule.template_id);
  return {
    id: schedule.id,
    business_id: schedule.business_id,
    project_id: schedule.project_id,
    template_id: schedule.template_id,
    assignee_id: schedule.assignee_id,
    starts_on: schedule.starts_on,
    required_days: schedule.required_days,
    title: template?.title ?? "Form",
    assignee_name: userName(store, schedule.assignee_id),
  };
}

export function publicPhoto({
  customer_id: _customer,
  data: _data,
  request_key: _key,
  width: _width,
  height: _height,
  ...photo
}) {
  return photo;
}

/** The customer's reports a user may see: of the projects they may see, every one for managers, their own for everyone else. */
export function visibleReports({ store, customer, user }) {
  const projects = visibleProjectIds(store, customer, user);
  return scoped(store.table(FIELD_REPORTS), customer).filter(
    (report) => projects.has(report.project_id) && (isManager(user) || report.assignee_id === user.id),
  );
}

/** The customer's report of the path's id that the user may see; 404 otherwise. */
export function findReport(context, id) {
  const { store, customer, user } = context;
  const report = scopedFind(store.table(FIELD_REPORTS), customer, id, REPORT_NOT_FOUND);
  if (!isManager(user) && report.assignee_id !== user.id) throw new HttpError(404, REPORT_NOT_FOUND);
  const project = store.table(PROJECTS).get(report.project_id);
  if (!project || !maySeeProject(store, customer, user, project)) throw new HttpError(404, REPORT_NOT_FOUND);
  return report;
}
