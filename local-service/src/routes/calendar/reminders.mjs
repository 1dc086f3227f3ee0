// Opening a reminder from its notification: the day and the event it is for.
// A reminder belongs to one user; another user's id answers as missing.
import { HttpError } from "../../http.mjs";
import { CALENDAR_REMINDERS } from "../../store/seed/calendar.mjs";
import { CALENDAR_AREA } from "./events.mjs";

export const routes = [
  {
    method: "GET",
    path: "/calendar/reminders/open/:id",
    ...CALENDAR_AREA,
    handler({ store, user, params }) {
      const reminder = store.table(CALENDAR_REMINDERS).where((item) => String(item.reminder_id) === params.id && item.user_id === user.id)[0];
      if (!reminder) throw new HttpError(404, "Reminder not found.");
      return { reminder_id: reminder.reminder_id, date: reminder.date, event_id: reminder.event_id };
    },
  },
];
