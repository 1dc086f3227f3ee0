// The unread count of the announcements inbox (the shell's dot on the account button).
import { t } from "../../validation.mjs";
import { HttpError } from "../../http.mjs";
import { ANNOUNCEMENTS } from "../../store/seed/announcements.mjs";

export const routes = [
  {
    method: "GET",
    path: "/announcements/unread",
    access: "user",
    handler({ store, user }) {
      const { items, receipts } = store.collection(ANNOUNCEMENTS);
      const seen = receipts.get(user.id) ?? new Set();
      return { count: items.filter((item) => !seen.has(item.id)).length };
    },
  },
];

export const testRoutes = [
  // Marks every announcement read for a user ({email}).
  {
    method: "POST",
    path: "/announcements/read-all",
    body: { email: t.string({ required: true }) },
    handler({ store, input }) {
      const user = store.findUserByEmail(input.email);
      if (!user) throw new HttpError(404, "Not found");
      const { items, receipts } = store.collection(ANNOUNCEMENTS);
      receipts.set(user.id, new Set(items.map((item) => item.id)));
      return { count: 0 };
    },
  },
];
