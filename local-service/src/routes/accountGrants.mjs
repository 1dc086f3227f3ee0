// Test-only: change what an owner has granted an account, as the employees page would.
import { objectBody, sendNoContent, sendValidationError } from "../http.mjs";

export function register(router, store, { testControls = false } = {}) {
  if (!testControls) return;

  // Set an account's granted areas ({email, permissions: list or null}), as the owner would.
  router.add("PUT", "/__test__/accounts/permissions", ({ res, body }) => {
    const input = objectBody(body);
    const user = store.findUserByEmail(input?.email);
    const permissions = input?.permissions;
    const valid = permissions === null || (Array.isArray(permissions) && permissions.every((area) => typeof area === "string"));
    if (!user || !valid) {
      return sendValidationError(res, [{ loc: ["body"], type: "value_error", msg: "An account e-mail and a permission list are required" }]);
    }
    user.permissions = permissions === null ? null : [...permissions];
    sendNoContent(res);
  });
}
