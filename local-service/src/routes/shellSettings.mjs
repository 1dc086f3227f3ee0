// Per-user settings the application shell reads and writes: the navigation
// arrangement (order and hidden items) and the light or dark appearance.
import { withUser } from "../auth.mjs";
import { objectBody, sendJson, sendValidationError } from "../http.mjs";

const NAVIGATION = "navigation-preferences";
const APPEARANCE = "appearance";
const MAX_NAV_IDS = 100;

function isIdList(value) {
  return Array.isArray(value) && value.length <= MAX_NAV_IDS && value.every((id) => typeof id === "string" && id.length <= 64);
}

export function register(router, store) {
  const navigation = () => store.collection(NAVIGATION);
  const appearance = () => store.collection(APPEARANCE);

  router.add(
    "GET",
    "/settings/navigation",
    withUser(store, ({ res, user }) => {
      const saved = navigation().get(user.id) ?? { order: [], hidden_ids: [] };
      sendJson(res, 200, { order: [...saved.order], hidden_ids: [...saved.hidden_ids] });
    }),
  );

  router.add(
    "PUT",
    "/settings/navigation",
    withUser(store, ({ res, body, user }) => {
      const input = objectBody(body);
      const errors = ["order", "hidden_ids"]
        .filter((key) => !isIdList(input?.[key]))
        .map((key) => ({ loc: ["body", key], type: "list_type", msg: "Input should be a valid list of item ids" }));
      if (errors.length > 0) return sendValidationError(res, errors);
      const saved = { order: [...new Set(input.order)], hidden_ids: [...new Set(input.hidden_ids)].filter((id) => id !== "settings") };
      navigation().set(user.id, saved);
      sendJson(res, 200, saved);
    }),
  );

  router.add(
    "GET",
    "/settings/appearance",
    withUser(store, ({ res, user }) => {
      sendJson(res, 200, { appearance: appearance().get(user.id) ?? "dark" });
    }),
  );

  router.add(
    "PUT",
    "/settings/appearance",
    withUser(store, ({ res, body, user }) => {
      const value = objectBody(body)?.appearance;
      if (value !== "light" && value !== "dark") {
        return sendValidationError(res, [
          { loc: ["body", "appearance"], type: "literal_error", msg: "Input should be 'light' or 'dark'" },
        ]);
      }
      appearance().set(user.id, value);
      sendJson(res, 200, { appearance: value });
    }),
  );
}
