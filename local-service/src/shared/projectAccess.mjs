// What the project routes share with the other features that list workspace
// records (templates, subcontractors, finance, the calendar): the list query,
// which projects a user may see, the customer's live businesses, the write
// rule, and records as the service answers them.
//
// One rule decides which projects a user may see, for every route that names a
// project: one of the customer's, in a live business the user works in
// (administrators every one, members those given to them) and, for a member
// (foremen included), one they are assigned to. Any other project answers 404,
// as a missing one does.
import { scoped } from "../access.mjs";
import { HttpError } from "../http.mjs";
import { BUSINESSES } from "../store/seed/businesses.mjs";
import { PROJECTS } from "../store/seed/projects.mjs";
import { assignedProjectIds, isAssigned } from "../store/seed/projectMembers.mjs";
import { t } from "../validation.mjs";
import { workedBusinessIds } from "./businesses.mjs";

export const PROJECT_NOT_FOUND = "Project not found.";

/** Owners and administrators run projects; every other member only reads them. */
export const PROJECT_WRITE = { role: "admin", area: "projects", refusal: "Only an owner or administrator can change projects." };

/** Members (foremen among them) report progress on their projects; owners and administrators run them. */
export const isMember = (user) => user?.role === "member";

/** `business_id` narrows a list to one business; `include_archived=true` adds archived records. */
export const LIST_QUERY = { business_id: t.integer({ min: 1 }), include_archived: t.boolean() };

/** A record without what the service keeps to itself (a project's deletion rules among it). */
export function publicRecord({ deletion_blocked_reason: _blocked, linked_records: _linked, customer_id: _customer, ...record }) {
  // One copy per record, the customer left out with the rest: the lists run to tens of thousands.
  return record;
}

export function liveBusinessIds(store, customer) {
  return new Set(
    scoped(store.table(BUSINESSES), customer)
      .filter((business) => !business.deleted_at)
      .map((business) => business.id),
  );
}

/** Whether the user may see the project (the rule above). */
export function maySeeProject(store, customer, user, project) {
  return (
    project.customer_id === customer.id &&
    workedBusinessIds(store, customer, user).has(project.business_id) &&
    (!isMember(user) || isAssigned(store, project.id, user.id))
  );
}

/** Ids of the projects the user may see, for the lists. */
export function visibleProjectIds(store, customer, user) {
  const businesses = workedBusinessIds(store, customer, user);
  const assigned = isMember(user) ? assignedProjectIds(store, user) : null;
  return new Set(
    scoped(store.table(PROJECTS), customer)
      .filter((project) => businesses.has(project.business_id) && (assigned === null || assigned.has(project.id)))
      .map((project) => project.id),
  );
}

/**
 * The project of this id (a number or the text of a path) if the user may see
 * it; 404 otherwise, whether it is missing, another customer's, in a deleted or
 * foreign business, or not assigned to a member.
 */
export function requireVisibleProject({ store, customer, user, params }, id = params.id) {
  const project = store.table(PROJECTS).get(id);
  if (!project || !maySeeProject(store, customer, user, project)) throw new HttpError(404, PROJECT_NOT_FOUND);
  return project;
}

/**
 * A workspace list: the customer's records of the asked business (404 for a
 * business the user does not work in) or of all the businesses the user works
 * in, archived ones only when asked for. `businessOf` and `isArchived` read a
 * record; `projectOf` names the project of a record that belongs to one, which
 * keeps it to those who may see that project.
 */
export function scopedList(context, records, options) {
  return scopedRecords(context, records, options).map(publicRecord);
}

/** The records scopedList answers, as stored: for a long list sent as a MappedList of publicRecord. */
export function scopedRecords(
  { store, customer, user, queryInput },
  records,
  { businessOf = (record) => record.business_id, isArchived = (record) => Boolean(record.archived_at), projectOf = null } = {},
) {
  const businesses = workedBusinessIds(store, customer, user);
  const wanted = queryInput.business_id;
  if (wanted !== undefined && !businesses.has(wanted)) throw new HttpError(404, "Business not found.");
  // A member sees the records of the projects assigned to them only.
  const projects = projectOf && isMember(user) ? visibleProjectIds(store, customer, user) : null;
  return scoped(records, customer).filter(
    (record) =>
      (projects === null || projects.has(projectOf(record))) &&
      (wanted === undefined ? businesses.has(businessOf(record)) : businessOf(record) === wanted) &&
      (queryInput.include_archived === true || !isArchived(record)),
  );
}

/** Ids of the customer's archived projects, whose items and sections stay out of active lists. */
export function archivedProjectIds(store, customer) {
  return new Set(
    scoped(store.table(PROJECTS), customer)
      .filter((project) => project.archived_at)
      .map((project) => project.id),
  );
}

/** Records sorted as the service lists them: position, then id. */
export function byPosition(left, right) {
  return left.position - right.position || left.id - right.id;
}
