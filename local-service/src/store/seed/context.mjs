// What a seed module gets: the instant the seed is made for, and helpers that
// place seeded times relative to it, so schedules and ages stay meaningful.
import { DAY_MS, addDays, utcDate } from "../../shared/dates.mjs";

const HOUR_MS = 60 * 60 * 1000;

export function seedContext(now) {
  const today = utcDate(now);
  return {
    now,
    /** The instant `days` days from now (negative: ago), moved by `hours`, as ISO 8601. */
    at(days, hours = 0) {
      return new Date(now.getTime() + days * DAY_MS + hours * HOUR_MS).toISOString();
    },
    /** The calendar date `days` days from today (UTC), "YYYY-MM-DD". */
    date(days) {
      return addDays(today, days);
    },
  };
}
