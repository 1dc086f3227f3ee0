// Each user's own name and colour for the personal workspace entry.
import { t, validate } from "../../validation.mjs";

const PERSONAL = "personal-workspaces";
const DEFAULT_PERSONAL_WORKSPACE = { name: "Personal", color: "#28534f" };
const PERSONAL_WORKSPACE = {
  name: t.string({ required: true, trim: true, max: 80 }),
  color: t.string({ required: true, pattern: /^#[0-9a-fA-F]{6}$/, message: "Color must be # followed by six hex digits" }),
};

export const routes = [
  {
    method: "GET",
    path: "/personal-workspace",
    access: "user",
    handler: ({ store, user }) => store.collection(PERSONAL).get(user.id) ?? DEFAULT_PERSONAL_WORKSPACE,
  },
  {
    method: "PATCH",
    path: "/personal-workspace",
    access: "user",
    handler({ store, user, body }) {
      const current = store.collection(PERSONAL).get(user.id) ?? DEFAULT_PERSONAL_WORKSPACE;
      // A partial change is checked as the whole record it makes.
      const updated = validate(PERSONAL_WORKSPACE, {
        ...current,
        ...(body && typeof body === "object" && !Array.isArray(body) ? body : {}),
      });
      store.collection(PERSONAL).set(user.id, updated);
      return updated;
    },
  },
];
