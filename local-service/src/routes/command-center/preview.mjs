// The schedule preview: a schedule told in words with its next occurrence and
// the few after it, counted from the anchor date or from today when the anchor
// lies in the past. Nothing is stored.
import { t, validationFailure, unprocessable } from "../../validation.mjs";
import { AREA, SCHEDULE_FIELDS, todayFor } from "./items.mjs";
import {
  FREQUENCIES,
  normalizedSchedule,
  occurrencesFrom,
  scheduleErrors,
  summaryOf,
} from "../../shared/procedureRecurrence.mjs";

const UPCOMING = 5;
const PREVIEW = {
  recurrence_type: t.enum(FREQUENCIES, { required: true }),
  recurrence_schedule: t.object(SCHEDULE_FIELDS, { required: true }),
  recurrence_anchor_on: t.date({ required: true }),
};

export const routes = [
  {
    method: "POST",
    path: "/command-center/recurrence/preview",
    ...AREA,
    body: PREVIEW,
    handler({ store, user, input }) {
      const errors = scheduleErrors(input.recurrence_type, input.recurrence_schedule);
      if (errors.length > 0) throw validationFailure(errors);
      const schedule = normalizedSchedule(input.recurrence_schedule);
      const anchor = input.recurrence_anchor_on;
      const today = todayFor(store, user, null);
      const upcoming = occurrencesFrom(schedule, anchor, anchor > today ? anchor : today, UPCOMING);
      if (upcoming.length === 0) {
        throw unprocessable(["body", "recurrence_schedule"], "This schedule has no date on or after its anchor date.");
      }
      return { preview: summaryOf(schedule), next_occurrence: upcoming[0], upcoming_occurrences: upcoming };
    },
  },
];
