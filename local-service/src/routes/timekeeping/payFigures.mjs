// The master timesheet's figures, in integer arithmetic only. The rule:
//
//   period      a shift belongs to the period of its work date (its clock-in's
//               business day): a Monday-to-Sunday week, or a calendar month.
//   seconds     closed shifts only; an open shift is counted in `open_shifts`.
//   rate        the rate in force on the work date: the latest `effective_on`
//               not after it (on one date, the one saved last). A newer rate
//               never reprices earlier shifts.
//   pay         seconds × hourly base pay ÷ 3600, in cents, rounded half up once
//               per shift. Hours over 40 in a week are paid at the same base rate:
//               no overtime premium is added.
//   premium     the shift's unrounded pay × premium per $100 ÷ 100, rounded half
//               up once per shift; it needs a class code, a premium in force and
//               a pay rate in force.
//   sums        of the per-shift cents; a sum is null as soon as any of its
//               seconds could not be priced, and those seconds are reported as
//               missing (`missing_pay_seconds`, `missing_comp_seconds`).
//
// Amounts are parsed as exact decimals: pay to the cent (cents per hour) and
// premiums to 0.0001 (ten-thousandths of a dollar per $100), so every product
// is an integer and only the final division rounds.
import { parseDecimal, roundHalfUp } from "../../shared/estimateMath.mjs";
import { addDays, lastOfMonth, mondayOf } from "../../shared/dates.mjs";
import { durationSeconds, workDateInZone } from "../../shared/timeFigures.mjs";

export const PAY_PLACES = 2;
export const PREMIUM_PLACES = 4;
export const RATE_MAX = 100000n;
// seconds per hour × $100 of payroll × premium units per dollar
const PREMIUM_DIVISOR = 3600n * 100n * 10000n;

export const BASIS =
  "Pay is each closed shift’s hours × the employee’s hourly base pay in force on its work date, rounded half up to the cent per shift; " +
  "hours over 40 in a week are paid at the same base rate, with no overtime premium. " +
  "Workers’ Comp is each shift’s pay × its class code’s premium per $100 of payroll in force on that date ÷ 100, rounded the same way. " +
  "Hours without a rate in force, or without a class code, leave that figure unpriced.";

/** An amount in whole units of 10^-places (cents for pay); the amount was checked on saving. */
function units(amount, places) {
  const value = parseDecimal(amount);
  return value === null ? null : (value.n * 10n ** BigInt(places)) / value.d;
}

/**
 * The rates of a business, by subject: pay by `user_id` in cents per hour, premiums
 * by `class_code_id` in ten-thousandths; each list ordered by date, then saving.
 */
export function rateBook(rates) {
  const pay = new Map();
  const premium = new Map();
  const ordered = [...rates].sort((a, b) =>
    a.effective_on < b.effective_on ? -1 : a.effective_on > b.effective_on ? 1 : a.id - b.id,
  );
  for (const rate of ordered) {
    const [book, subject, places] =
      rate.user_id != null ? [pay, rate.user_id, PAY_PLACES] : [premium, rate.class_code_id, PREMIUM_PLACES];
    const value = units(rate.amount, places);
    if (value === null) continue;
    if (!book.has(subject)) book.set(subject, []);
    book.get(subject).push({ effective_on: rate.effective_on, value });
  }
  return { pay, premium };
}

/** The value in force on the date, or null. */
export function rateOn(list, date) {
  let found = null;
  for (const rate of list ?? []) {
    if (rate.effective_on > date) break;
    found = rate.value;
  }
  return found;
}

/** One shift's cents: pay and premium, each null when no rate prices it. */
export function priceShift(seconds, payPerHour, premium) {
  const s = BigInt(seconds);
  const pay = payPerHour === null ? null : roundHalfUp(s * payPerHour, 3600n);
  const comp = payPerHour === null || premium === null ? null : roundHalfUp(s * payPerHour * premium, PREMIUM_DIVISOR);
  return { pay, comp };
}

/** The first and last day of the week or month that holds `start`. */
export function periodBounds(period, start) {
  if (period === "week") {
    const first = mondayOf(start);
    return { first, last: addDays(first, 6) };
  }
  const first = `${start.slice(0, 7)}-01`;
  return { first, last: lastOfMonth(first) };
}

// A running sum of cents that turns null once anything in it could not be priced.
const sum = () => ({ seconds: 0, cents: 0n, missing: 0 });
function add(total, seconds, cents) {
  total.seconds += seconds;
  if (cents === null) total.missing += seconds;
  else total.cents += cents;
}
const centsOf = (total) => (total.missing > 0 ? null : Number(total.cents));

/**
 * The report of one period. `entries` are the business's stored shifts,
 * `rates` its rates, `classNames` the display text by class id, `names` the
 * employees' names by number (a former employee keeps the name on the shift).
 */
export function masterReport({ entries, rates, zone, period, start, classNames, names }) {
  const { first, last } = periodBounds(period, start);
  const book = rateBook(rates);
  const people = new Map();
  const classes = new Map();
  const pay = sum();
  const comp = sum();
  let seconds = 0;

  for (const entry of entries) {
    const date = workDateInZone(entry.clock_in_at, zone);
    if (date < first || date > last) continue;
    let person = people.get(entry.user_id);
    if (!person) {
      person = {
        id: entry.user_id,
        name: names.get(entry.user_id) || entry.employee_name || "",
        pay: sum(),
        open_shifts: 0,
        classes: new Map(),
      };
      people.set(entry.user_id, person);
    }
    const worked = durationSeconds(entry.clock_in_at, entry.clock_out_at);
    if (worked === null) {
      person.open_shifts += 1;
      continue;
    }
    const payPerHour = rateOn(book.pay.get(entry.user_id), date);
    const classId = entry.class_code_id;
    const premium = classId == null ? null : rateOn(book.premium.get(classId), date);
    const cents = priceShift(worked, payPerHour, premium);
    seconds += worked;
    add(person.pay, worked, cents.pay);
    add(pay, worked, cents.pay);
    add(comp, worked, cents.comp);
    if (classId == null) continue;
    if (!person.classes.has(classId)) person.classes.set(classId, sum());
    add(person.classes.get(classId), worked, cents.comp);
    if (!classes.has(classId)) {
      classes.set(classId, { name: classNames.get(classId) ?? `${entry.class_code} — ${entry.class_description}`, total: sum() });
    }
    add(classes.get(classId).total, worked, cents.comp);
  }

  return {
    start: first,
    end: last,
    basis: BASIS,
    people: [...people.values()].map((person) => ({
      id: person.id,
      name: person.name,
      seconds: person.pay.seconds,
      payroll_cents: centsOf(person.pay),
      open_shifts: person.open_shifts,
      class_totals: [...person.classes].map(([id, total]) => ({ id, seconds: total.seconds, comp_cents: centsOf(total) })),
    })),
    classes: [...classes].map(([id, { name, total }]) => ({ id, name, seconds: total.seconds, comp_cents: centsOf(total) })),
    total: {
      seconds,
      payroll_cents: centsOf(pay),
      comp_cents: centsOf(comp),
      missing_pay_seconds: pay.missing,
      missing_comp_seconds: comp.missing,
    },
  };
}
