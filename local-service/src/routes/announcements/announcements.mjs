// A user's announcements inbox: the current announcements (not dismissed) or the
// history (dismissed), newest first, 100 to a page; read and dismiss receipts; the
// unread count of the shell's dot; and whether optional announcements reach the
// user. Fetching a page marks its announcements delivered to the user.
import { t } from "../../validation.mjs";
import { HttpError } from "../../http.mjs";
import { NOT_FOUND } from "../../access.mjs";
import {
  ANNOUNCEMENTS,
  ANNOUNCEMENT_CATEGORIES,
  ANNOUNCEMENT_RECEIPTS,
  announcementPreferences,
  receivesOptional,
  sendAnnouncement,
  visibleReceipts,
} from "../../store/seed/announcements.mjs";

export const PAGE_SIZE = 100;

function inboxEntry(announcement, receipt) {
  const { id, title, body, category, created_at } = announcement;
  return { id, title, body, category, created_at, read_at: receipt.read_at, dismissed_at: receipt.dismissed_at };
}

const newestFirst = (a, b) => (a.created_at === b.created_at ? b.id - a.id : a.created_at < b.created_at ? 1 : -1);

function unreadCount(store, userId) {
  let count = 0;
  for (const receipt of visibleReceipts(store, userId).values()) if (!receipt.read_at && !receipt.dismissed_at) count += 1;
  return count;
}

export const routes = [
  {
    method: "GET",
    path: "/announcements/unread",
    access: "user",
    handler: ({ store, user }) => ({ count: unreadCount(store, user.id) }),
  },
  {
    method: "GET",
    path: "/announcements",
    access: "user",
    query: { history: t.boolean(), offset: t.integer({ min: 0 }) },
    handler({ store, user, queryInput }) {
      const history = queryInput.history === true;
      const offset = queryInput.offset ?? 0;
      const announcements = store.table(ANNOUNCEMENTS);
      const shown = [];
      for (const [announcementId, receipt] of visibleReceipts(store, user.id)) {
        if (Boolean(receipt.dismissed_at) !== history) continue;
        const announcement = announcements.get(announcementId);
        if (announcement) shown.push({ announcement, receipt });
      }
      shown.sort((a, b) => newestFirst(a.announcement, b.announcement));
      const page = shown.slice(offset, offset + PAGE_SIZE);
      const now = store.now().toISOString();
      for (const { receipt } of page) receipt.delivered_at ??= now;
      return page.map(({ announcement, receipt }) => inboxEntry(announcement, receipt));
    },
  },
  {
    method: "PATCH",
    path: "/announcements/:id/receipt",
    access: "user",
    body: { action: t.enum(["read", "dismiss"], { required: true }) },
    handler({ store, user, params, input }) {
      const announcement = store.table(ANNOUNCEMENTS).get(params.id);
      const receipt = announcement ? visibleReceipts(store, user.id).get(announcement.id) : null;
      if (!receipt) throw new HttpError(404, NOT_FOUND);
      const now = store.now().toISOString();
      receipt.delivered_at ??= now;
      if (input.action === "read") receipt.read_at ??= now;
      else receipt.dismissed_at ??= now;
      return inboxEntry(announcement, receipt);
    },
  },
  {
    method: "GET",
    path: "/announcements/preferences",
    access: "user",
    handler: ({ store, user }) => ({ optional_announcements: receivesOptional(store, user.id) }),
  },
  {
    method: "PATCH",
    path: "/announcements/preferences",
    access: "user",
    body: { optional_announcements: t.boolean({ required: true }) },
    handler({ store, user, input }) {
      // Applies to announcements sent from now on; receipts already given stay.
      announcementPreferences(store).set(user.id, { optional_announcements: input.optional_announcements });
      return { optional_announcements: input.optional_announcements };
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
      const now = store.now().toISOString();
      for (const receipt of store.table(ANNOUNCEMENT_RECEIPTS).where((entry) => entry.auth_user_id === user.id))
        receipt.read_at ??= now;
      return { count: 0 };
    },
  },
  // Sends an announcement as the console would ({title, body, category, target, customer_ids?}).
  {
    method: "POST",
    path: "/announcements/send",
    body: {
      title: t.string({ required: true, trim: true, max: 255 }),
      body: t.string({ required: true }),
      category: t.enum(ANNOUNCEMENT_CATEGORIES, { required: true }),
      target: t.enum(["customers", "all"], { required: true }),
      customer_ids: t.list(t.integer({ min: 1 })),
    },
    handler({ store, input }) {
      const audience =
        input.target === "all" ? { target: "all" } : { target: "customers", customer_ids: input.customer_ids ?? [] };
      const { title, body, category } = input;
      return sendAnnouncement(store, { title, body, category, audience, created_at: store.now().toISOString() });
    },
  },
];
