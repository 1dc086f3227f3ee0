// Who works on a project: one entry per user with active access to the
// project's business, `assigned` for those on the project. Administrators read
// the list; only the owner replaces it.
import { noContent } from "../../http.mjs";
import { PROJECT_MEMBERS, isAssigned } from "../../store/seed/projectMembers.mjs";
import { businessAccessOf } from "../../store/seed/workforce.mjs";
import { t, validationFailure, valueError } from "../../validation.mjs";
import { requireVisibleProject, liveBusinessIds } from "../../shared/projectAccess.mjs";

const READERS = { role: "admin", area: "projects", refusal: "Only administrators can see who works on a project." };
const OWNER_ONLY = { role: "owner", area: "projects", refusal: "Only the owner can change who works on a project." };

/** The customer's active users who may work in the business. */
export function eligibleUsers(store, customer, businessId) {
  const live = [...liveBusinessIds(store, customer)];
  return store
    .usersOf(customer.id)
    .filter((user) => user.is_active !== false && businessAccessOf(store, user, live).business_ids.includes(businessId));
}

export const routes = [
  {
    method: "GET",
    path: "/field-notes/projects/:id/assignments",
    ...READERS,
    handler(context) {
      const { store, customer } = context;
      const project = requireVisibleProject(context);
      return eligibleUsers(store, customer, project.business_id).map((user) => ({
        auth_user_id: user.id,
        name: user.full_name,
        assigned: isAssigned(store, project.id, user.id),
      }));
    },
  },
  {
    method: "PUT",
    path: "/field-notes/projects/:id/assignments",
    ...OWNER_ONLY,
    body: { auth_user_ids: t.list(t.string({ required: true, max: 200 }), { required: true, max: 1000 }) },
    handler(context) {
      const { store, customer, input } = context;
      const project = requireVisibleProject(context);
      const eligible = new Set(eligibleUsers(store, customer, project.business_id).map((user) => user.id));
      const errors = [];
      input.auth_user_ids.forEach((id, index) => {
        if (!eligible.has(id))
          errors.push(
            valueError(["body", "auth_user_ids", index], "This person has no active access to the project’s business."),
          );
      });
      if (errors.length > 0) throw validationFailure(errors);
      store.collection(PROJECT_MEMBERS).set(project.id, [...new Set(input.auth_user_ids)]);
      return noContent();
    },
  },
];
