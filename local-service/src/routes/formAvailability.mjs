// Which projects an employee has field forms to fill for.
import { withUser } from "../auth.mjs";
import { hasAreaAccess } from "../permissions.mjs";
import { objectBody, sendJson, sendNoContent, sendValidationError } from "../http.mjs";

const ASSIGNMENTS = "form-assignments";

export function register(router, store, { testControls = false } = {}) {
  const assignments = () => store.collection(ASSIGNMENTS);

  router.add(
    "GET",
    "/field-forms/availability",
    withUser(store, ({ res, user }) => {
      if (!hasAreaAccess(user, "forms")) {
        return sendJson(res, 403, { detail: "Your Owner has not granted access to this area." });
      }
      sendJson(res, 200, { assignments: [...(assignments().get(user.id) ?? [])] });
    }),
  );

  if (!testControls) return;

  // Test-only: assign a project's forms to an account ({email, project_id}).
  router.add("POST", "/__test__/form-assignments", ({ res, body }) => {
    const input = objectBody(body);
    const user = store.findUserByEmail(input?.email);
    if (!user || !Number.isInteger(input?.project_id)) {
      return sendValidationError(res, [{ loc: ["body"], type: "value_error", msg: "An account e-mail and a project id are required" }]);
    }
    const list = assignments().get(user.id) ?? [];
    assignments().set(user.id, [...list, { project_id: input.project_id }]);
    sendNoContent(res);
  });
}
