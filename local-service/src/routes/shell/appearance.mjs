// Each user's light or dark appearance.
import { t } from "../../validation.mjs";

const APPEARANCE = "appearance";

export const routes = [
  {
    method: "GET",
    path: "/settings/appearance",
    access: "user",
    handler: ({ store, user }) => ({ appearance: store.collection(APPEARANCE).get(user.id) ?? "dark" }),
  },
  {
    method: "PUT",
    path: "/settings/appearance",
    access: "user",
    body: { appearance: t.enum(["light", "dark"], { required: true }) },
    handler({ store, user, input }) {
      store.collection(APPEARANCE).set(user.id, input.appearance);
      return { appearance: input.appearance };
    },
  },
];
