// Calendar reminders of the signed-in user: the feed the notification poller
// asks (items after an opaque cursor; a first request without one answers only
// the last minutes, so switching notifications on never floods a device with old
// reminders) and the opening of one from its notification (the day and the
// event it is for). A reminder belongs to one user; another user's id answers as
// missing.
import { randomUUID } from "node:crypto";
import { HttpError } from "../../http.mjs";
import { CALENDAR_REMINDERS } from "../../store/seed/calendar.mjs";
import { t } from "../../validation.mjs";
import { RECENT_MS } from "../../shared/notificationFeeds.mjs";
import { CALENDAR_AREA } from "./events.mjs";

const CURSOR_PREFIX = "reminders-after:";

export function encodeReminderCursor(lastId) {
  return Buffer.from(`${CURSOR_PREFIX}${lastId}`).toString("base64url");
}

function decodeReminderCursor(cursor) {
  const match = /^reminders-after:([0-9]+)$/.exec(Buffer.from(cursor, "base64url").toString());
  if (!match) throw new HttpError(400, "Invalid cursor.");
  return Number(match[1]);
}

/** Adds a reminder for a user that fires at `remindAt` (the service's now by default). */
export function addReminder(store, { customerId, userId, eventId = null, date, text, remindAt = store.now().toISOString() }) {
  return store.table(CALENDAR_REMINDERS).insert({
    customer_id: customerId,
    reminder_id: randomUUID(),
    user_id: userId,
    event_id: eventId,
    date,
    text,
    remind_at: remindAt,
  });
}

export const routes = [
  {
    method: "GET",
    path: "/calendar/reminders",
    ...CALENDAR_AREA,
    query: { after: t.string({ max: 200 }) },
    handler({ store, user, queryInput }) {
      const now = store.now().getTime();
      const fired = store
        .table(CALENDAR_REMINDERS)
        .where((item) => item.user_id === user.id && Date.parse(item.remind_at) <= now);
      const afterId = queryInput.after === undefined ? null : decodeReminderCursor(queryInput.after);
      const items = fired
        .filter((item) => (afterId === null ? Date.parse(item.remind_at) >= now - RECENT_MS : item.id > afterId))
        .sort((a, b) => a.id - b.id);
      return {
        items: items.map((item) => ({ id: item.id, url: `/app/calendar?reminderId=${item.reminder_id}`, body: item.text })),
        cursor: encodeReminderCursor(Math.max(afterId ?? 0, ...fired.map((item) => item.id))),
      };
    },
  },
  {
    method: "GET",
    path: "/calendar/reminders/open/:id",
    ...CALENDAR_AREA,
    handler({ store, user, params }) {
      const reminder = store
        .table(CALENDAR_REMINDERS)
        .where((item) => item.reminder_id === params.id && item.user_id === user.id)[0];
      if (!reminder) throw new HttpError(404, "Reminder not found.");
      return { reminder_id: reminder.reminder_id, date: reminder.date, event_id: reminder.event_id };
    },
  },
];

/**
 * Tests: POST /__test__/calendar/reminders {email, date, text, event_id?} fires a
 * reminder for that user now; answers its id.
 */
export const testRoutes = [
  {
    method: "POST",
    path: "/calendar/reminders",
    body: {
      email: t.string({ required: true, max: 320 }),
      date: t.string({ required: true, max: 10 }),
      text: t.string({ required: true, max: 500 }),
      event_id: t.integer({ min: 1 }),
    },
    handler({ store, input }) {
      const user = store.findUserByEmail(input.email);
      if (!user) throw new HttpError(404, "User not found.");
      const reminder = addReminder(store, {
        customerId: user.customer_id,
        userId: user.id,
        eventId: input.event_id ?? null,
        date: input.date,
        text: input.text,
      });
      return { reminder_id: reminder.reminder_id };
    },
  },
];
