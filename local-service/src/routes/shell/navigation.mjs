// Each user's navigation arrangement: the order of the items and the hidden ones.
import { t } from "../../validation.mjs";

const NAVIGATION = "navigation-preferences";
const itemIds = () => t.list(t.string({ max: 64 }), { required: true, max: 100 });

export const routes = [
  {
    method: "GET",
    path: "/settings/navigation",
    access: "user",
    handler({ store, user }) {
      const saved = store.collection(NAVIGATION).get(user.id) ?? { order: [], hidden_ids: [] };
      return { order: [...saved.order], hidden_ids: [...saved.hidden_ids] };
    },
  },
  {
    method: "PUT",
    path: "/settings/navigation",
    access: "user",
    body: { order: itemIds(), hidden_ids: itemIds() },
    handler({ store, user, input }) {
      // Settings can never be hidden: it is the way back to this arrangement.
      const saved = {
        order: [...new Set(input.order)],
        hidden_ids: [...new Set(input.hidden_ids)].filter((id) => id !== "settings"),
      };
      store.collection(NAVIGATION).set(user.id, saved);
      return saved;
    },
  },
];
