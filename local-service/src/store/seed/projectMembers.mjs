// Which members work on which projects: the projects a member (role "member",
// foremen included) sees and reports progress on. Each active member gets the
// first projects of every business they may use, a completed one and the
// archived one among them: the demo's crew member works in Summit Roofing
// alone, its foreman in both businesses. Seeded after the workforce, which
// stores who may use which business.
import { BUSINESSES } from "./businesses.mjs";
import { PROJECTS } from "./projectTables.mjs";
import { businessAccessOf } from "./workforce.mjs";

export const PROJECT_MEMBERS = "project-members";

/** Ids of the projects the user is assigned to. */
export function assignedProjectIds(store, user) {
  const assigned = new Set();
  for (const [projectId, userIds] of store.collection(PROJECT_MEMBERS).entries()) {
    if (userIds.includes(user.id)) assigned.add(projectId);
  }
  return assigned;
}

/** True when the user is on the project's list of assigned people. */
export function isAssigned(store, projectId, userId) {
  return (store.collection(PROJECT_MEMBERS).get(projectId) ?? []).includes(userId);
}

export function assignMember(store, projectId, userId) {
  const members = store.collection(PROJECT_MEMBERS);
  const current = members.get(projectId) ?? [];
  if (!current.includes(userId)) members.set(projectId, [...current, userId]);
}

/** Seeds the assignments, each member on projects of the businesses they may use. */
export function seedProjectMembers(store) {
  for (const customer of store.customers.all()) {
    const crew = store.usersOf(customer.id).filter((user) => user.role === "member" && user.is_active);
    const businesses = store
      .table(BUSINESSES)
      .where((business) => business.customer_id === customer.id && !business.is_personal && !business.deleted_at);
    const live = businesses.map((business) => business.id);
    for (const business of businesses) {
      const projects = store.table(PROJECTS).where((project) => project.business_id === business.id);
      const chosen = new Set([
        ...projects.filter((project) => !project.archived_at && project.status !== "completed").slice(0, 3),
        ...projects.filter((project) => project.status === "completed").slice(0, 1),
        ...projects.filter((project) => project.archived_at).slice(0, 1),
      ]);
      const workers = crew.filter((user) => businessAccessOf(store, user, live).business_ids.includes(business.id));
      for (const project of chosen) for (const user of workers) assignMember(store, project.id, user.id);
    }
  }
}

export default {
  name: PROJECT_MEMBERS,
  seed: seedProjectMembers,
};
