// What the project routes share with the other features that list workspace
// records (templates, subcontractors, finance, the calendar): the list query,
// the customer's projects and live businesses, the write rule, and records as
// the service answers them.
import { scoped, scopedFind } from "../access.mjs";
import { HttpError } from "../http.mjs";
import { BUSINESSES } from "../store/seed/businesses.mjs";
import { PROJECTS } from "../store/seed/projects.mjs";
import { assignedProjectIds } from "../store/seed/projectMembers.mjs";
import { t } from "../validation.mjs";

/** Owners and administrators run projects; every other member only reads them. */
export const PROJECT_WRITE = { role: "admin", refusal: "Only an owner or administrator can change projects." };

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

/**
 * A workspace list: the customer's records of the asked business (404 for a
 * business outside the customer) or of all its businesses, archived ones only
 * when asked for. `businessOf` and `isArchived` read a record.
 */
export function scopedList(
  { store, customer, user, queryInput },
  records,
  {
    businessOf = (record) => record.business_id,
    isArchived = (record) => Boolean(record.archived_at),
    projectOf = (record) => record.project_id,
  } = {},
) {
  const businesses = liveBusinessIds(store, customer);
  const wanted = queryInput.business_id;
  if (wanted !== undefined && !businesses.has(wanted)) throw new HttpError(404, "Business not found.");
  // A member sees only the projects assigned to them, and their items and sections.
  const assigned = isMember(user) ? assignedProjectIds(store, user) : null;
  return scoped(records, customer)
    .filter(
      (record) =>
        (assigned === null || assigned.has(projectOf(record))) &&
        (wanted === undefined ? businesses.has(businessOf(record)) : businessOf(record) === wanted) &&
        (queryInput.include_archived === true || !isArchived(record)),
    )
    .map(publicRecord);
}

/** The customer's project of the path's id, in a live business; 404 otherwise. */
export function findProject({ store, customer, params }, id = params.id) {
  const project = scopedFind(store.table(PROJECTS), customer, id, "Project not found.");
  if (!liveBusinessIds(store, customer).has(project.business_id)) throw new HttpError(404, "Project not found.");
  return project;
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
