// Chat notifications: each stored message makes one for every other person who
// can read it; each reader keeps the newest few hundred (notificationRetention.mjs).
// A user's feed per business is paged by an opaque cursor (base64
// text with "+", "/" and "=", so a client must encode it); a first request
// without one answers only the last minutes, so switching on never floods a
// desktop with old messages. Opening one tells its business and conversation.
// Push devices are in devices.mjs.
import { randomUUID } from "node:crypto";
import { HttpError } from "../../http.mjs";
import { RECENT_MS } from "../../shared/notificationFeeds.mjs";
import { t } from "../../validation.mjs";
import { keepNotification } from "./notificationRetention.mjs";
import { workedBusinessIds } from "../../shared/businesses.mjs";
import { activeMembers } from "./chatMembers.mjs";

export const CHAT_NOTIFICATIONS = "chat-notifications";

/** Notifies each recipient of a new message (General: every other member; direct: the peer). */
export function notifyRecipients(store, message, recipients) {
  const table = store.table(CHAT_NOTIFICATIONS);
  for (const recipient of recipients) {
    keepNotification(table, {
      customer_id: message.customer_id,
      user_id: recipient.id,
      business_id: message.business_id,
      // The conversation as the recipient sees it: the sender for a direct message.
      peer_id: message.recipient_id === null ? null : message.sender_id,
      notification_id: randomUUID(),
      created_at: message.created_at,
    });
  }
}

export function encodeCursor(lastId) {
  // Padding and the characters that a query string would misread are kept on purpose.
  return Buffer.from(`chat-after:${lastId}~?`).toString("base64");
}

function decodeCursor(cursor) {
  const match = /^chat-after:([0-9]+)~\?$/.exec(Buffer.from(cursor, "base64").toString());
  if (!match) throw new HttpError(400, "Invalid cursor.");
  return Number(match[1]);
}

export const routes = [
  {
    method: "GET",
    path: "/chat/notifications",
    role: "employee",
    area: null,
    query: { business_id: t.integer({ required: true, min: 1 }), after: t.string({ max: 200 }) },
    handler({ store, customer, user, queryInput }) {
      // The feed of a business the user works in (the personal workspace among them, whose feed is
      // empty: clients poll every business of their list); another answers as missing.
      if (!workedBusinessIds(store, customer, user).has(queryInput.business_id)) throw new HttpError(404, "Business not found.");
      const mine = store
        .table(CHAT_NOTIFICATIONS)
        .where((item) => item.user_id === user.id && item.business_id === queryInput.business_id);
      const since = store.now().getTime() - RECENT_MS;
      const afterId = queryInput.after === undefined ? null : decodeCursor(queryInput.after);
      const items = mine
        .filter((item) => (afterId === null ? Date.parse(item.created_at) >= since : item.id > afterId))
        .sort((a, b) => a.id - b.id);
      const lastId = Math.max(afterId ?? 0, ...mine.map((item) => item.id));
      return {
        items: items.map((item) => ({
          id: item.id,
          url: `/app/chat?notificationId=${item.notification_id}`,
          body: "New Chat message",
        })),
        cursor: encodeCursor(lastId),
      };
    },
  },
  {
    method: "GET",
    path: "/chat/notifications/open/:notificationId",
    role: "employee",
    area: null,
    handler({ store, customer, user, params }) {
      const item = store.table(CHAT_NOTIFICATIONS).where((entry) => entry.notification_id === params.notificationId)[0];
      // Another account's notification answers as missing, as does one of a chat the user has left.
      const member = item && activeMembers(store, customer, item.business_id).some((person) => person.id === user.id);
      if (!item || item.user_id !== user.id || !member) throw new HttpError(404, "Notification not found.");
      return { business_id: item.business_id, peer_id: item.peer_id };
    },
  },
];
