// Which projects an employee has field forms to fill for.
import { HttpError, noContent } from "../../http.mjs";
import { t } from "../../validation.mjs";

const ASSIGNMENTS = "form-assignments";

export const routes = [
  {
    method: "GET",
    path: "/field-forms/availability",
    area: "forms",
    handler: ({ store, user }) => ({ assignments: [...(store.collection(ASSIGNMENTS).get(user.id) ?? [])] }),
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
