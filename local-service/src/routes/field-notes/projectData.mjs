// Shared access to the seeded project data: which businesses a user sees,
// who may write, list filters, and the 4xx answers the project routes give.
import { withUser } from "../../auth.mjs";
import { sendJson } from "../../http.mjs";
import { isoDate, seedProjectData } from "../../store/seeds/projects.mjs";

/** The project data of the store, seeded on first use (and again after a reset). */
export function projectData(store) {
  return store.collection("field-notes", () => {
    const now = typeof store.now === "function" ? store.now() : new Date();
    return seedProjectData({ businesses: store.workspace.businesses, today: isoDate(now), nowIso: now.toISOString() });
  });
}

export function nowIso(store) {
  return (typeof store.now === "function" ? store.now() : new Date()).toISOString();
}

/** Ids of the businesses the signed-in user works in. */
export function visibleBusinessIds(store) {
  return new Set(store.workspace.businesses.map((business) => business.id));
}

/** Owners and administrators run projects; members only read them. */
export function refuseMemberWrite(user, res) {
  if (user.role === "admin" || user.is_owner === true) return false;
  sendJson(res, 403, { detail: "Only an owner or administrator can change projects." });
  return true;
}

/** A positive decimal id of a path or query, else null. */
export function parseId(text) {
  return typeof text === "string" && /^[1-9][0-9]{0,15}$/.test(text) ? Number(text) : null;
}

/**
 * The scope of a list request: `{ businessIds, includeArchived }` or an
 * `error` answer for a business outside the user's workspaces.
 */
export function listScope(store, query) {
  const visible = visibleBusinessIds(store);
  const includeArchived = query.get("include_archived") === "true";
  const raw = query.get("business_id");
  if (raw === null) return { businessIds: visible, includeArchived };
  const id = parseId(raw);
  if (id === null || !visible.has(id)) return { error: { status: 404, detail: "Business not found." } };
  return { businessIds: new Set([id]), includeArchived };
}

/** Ids of the archived projects, whose items and sections stay out of active lists. */
export function archivedProjectIds(data) {
  return new Set(data.projects.filter((project) => project.archived_at).map((project) => project.id));
}

export function findVisibleProject(store, id) {
  const visible = visibleBusinessIds(store);
  return projectData(store).projects.find((project) => project.id === id && visible.has(project.business_id)) ?? null;
}

export function projectNotFound(res) {
  sendJson(res, 404, { detail: "Project not found." });
}

/** Records sorted the way every list of the service is: position, then id. */
export function byPosition(left, right) {
  return left.position - right.position || left.id - right.id;
}

/**
 * Answers a workspace list: the records of the scope's businesses, archived
 * ones only when asked for. `businessOf` and `isArchived` read a record.
 */
export function sendScopedList(store, res, query, records, { businessOf = (record) => record.business_id, isArchived = (record) => Boolean(record.archived_at) } = {}) {
  const scope = listScope(store, query);
  if (scope.error) return sendJson(res, scope.error.status, { detail: scope.error.detail });
  sendJson(
    res,
    200,
    records.filter((record) => scope.businessIds.has(businessOf(record)) && (scope.includeArchived || !isArchived(record))),
  );
}

/**
 * A project write of an owner or administrator: members get 403, a project
 * outside the user's workspaces 404; the handler receives `project`.
 */
export function projectWrite(store, handler) {
  return withUser(store, async (context) => {
    if (refuseMemberWrite(context.user, context.res)) return;
    const project = findVisibleProject(store, parseId(context.params.id));
    if (!project) return projectNotFound(context.res);
    await handler({ ...context, project });
  });
}
