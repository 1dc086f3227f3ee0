import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { masterReport, periodBounds } from "../src/routes/timekeeping/payFigures.mjs";
import { useService } from "./support.mjs";

const ZONE = "America/Denver";
const HOUR = 3600;
let nextId = 1;

/** A closed shift starting at 08:00 Denver time (15:00 UTC in summer) on `date`, `seconds` long. */
function shift(userId, date, seconds, classCodeId = 1, fields = {}) {
  const inMs = Date.parse(`${date}T14:00:00Z`);
  return {
    id: nextId++,
    user_id: userId,
    employee_name: `Worker ${userId}`,
    clock_in_at: new Date(inMs).toISOString(),
    clock_out_at: seconds === null ? null : new Date(inMs + seconds * 1000).toISOString(),
    class_code_id: classCodeId,
    class_code: classCodeId === null ? null : `C${classCodeId}`,
    class_description: classCodeId === null ? null : "Kept on the shift",
    ...fields,
  };
}
const pay = (userId, amount, effective_on) => ({ id: nextId++, user_id: userId, class_code_id: null, amount, effective_on });
const premium = (classCodeId, amount, effective_on) => ({
  id: nextId++,
  user_id: null,
  class_code_id: classCodeId,
  amount,
  effective_on,
});

function report(entries, rates, period, start) {
  return masterReport({
    entries,
    rates,
    zone: ZONE,
    period,
    start,
    classNames: new Map([
      [1, "5551 — Roofing"],
      [2, "8810 — Clerical"],
    ]),
    names: new Map([[7, "Ana Ruiz"]]),
  });
}
const person = (answer, id) => answer.people.find((entry) => entry.id === id);

describe("master timesheet figures", () => {
  it("bounds weeks from Monday to Sunday and months by the calendar", () => {
    const cases = [
      ["week", "2026-07-01", "2026-06-29", "2026-07-05"],
      ["week", "2026-06-29", "2026-06-29", "2026-07-05"],
      ["week", "2027-01-03", "2026-12-28", "2027-01-03"],
      ["month", "2026-07-19", "2026-07-01", "2026-07-31"],
      ["month", "2028-02-10", "2028-02-01", "2028-02-29"],
      ["month", "2026-12-31", "2026-12-01", "2026-12-31"],
    ];
    for (const [period, start, first, last] of cases)
      assert.deepEqual(periodBounds(period, start), { first, last }, `${period} of ${start}`);
  });

  it("puts shifts in the week and month of their work date, across a month boundary", () => {
    const entries = [shift(7, "2026-06-29", 8 * HOUR), shift(7, "2026-07-01", 6 * HOUR), shift(7, "2026-07-06", HOUR)];
    // A shift begun at 23:30 on 30 June in Denver belongs to June, though it is July in UTC.
    entries.push({
      ...shift(7, "2026-06-30", 2 * HOUR),
      clock_in_at: "2026-07-01T05:30:00.000Z",
      clock_out_at: "2026-07-01T07:30:00.000Z",
    });
    const rates = [pay(7, "20", "2026-01-01")];
    /** @type {[period: string, start: string, hours: number, end: string][]} */
    const cases = [
      ["week", "2026-07-01", 16, "2026-07-05"],
      ["month", "2026-07-01", 7, "2026-07-31"],
      ["month", "2026-06-15", 10, "2026-06-30"],
    ];
    for (const [period, start, hours, end] of cases) {
      const answer = report(entries, rates, period, start);
      assert.equal(answer.total.seconds, hours * HOUR, `${period} ${start}`);
      assert.equal(answer.total.payroll_cents, hours * 2000, `${period} ${start}`);
      assert.equal(answer.end, end);
    }
  });

  it("prices each shift with the rate in force on its work date; a newer rate never reprices earlier shifts", () => {
    const entries = [
      shift(7, "2026-06-29", HOUR),
      shift(7, "2026-06-30", HOUR),
      shift(7, "2026-07-01", HOUR),
      shift(7, "2026-07-02", HOUR),
    ];
    const rates = [
      pay(7, "20", "2026-06-01"),
      pay(7, "30", "2026-07-01"), // from Wednesday
      pay(7, "99", "2026-08-01"), // later than the week
      pay(7, "25", "2026-06-30"),
      pay(7, "26", "2026-06-30"), // saved last on that date: wins over 25
      premium(1, "10", "2026-06-01"),
      premium(1, "20", "2026-07-02"),
    ];
    const answer = report(entries, rates, "week", "2026-06-29");
    assert.equal(answer.total.payroll_cents, 2000 + 2600 + 3000 + 3000);
    // 10% of 20 + 26 + 30, then 20% of 30.
    assert.equal(answer.total.comp_cents, 200 + 260 + 300 + 600);
    assert.deepEqual(person(answer, 7).class_totals, [{ id: 1, seconds: 4 * HOUR, comp_cents: 1360 }]);
  });

  it("leaves figures unpriced where a rate or a class code is missing, and counts open shifts apart", () => {
    const entries = [
      shift(7, "2026-07-01", 2 * HOUR, 1),
      shift(7, "2026-07-02", HOUR, 2), // 8810 has no premium
      shift(7, "2026-07-03", 3 * HOUR, null), // unclassified
      shift(7, "2026-07-03", null, 1), // still open
      shift(8, "2026-07-01", HOUR, 1), // no pay rate at all
      shift(9, "2026-07-01", null, 1, { employee_name: "Former Hand" }), // only an open shift
    ];
    const rates = [pay(7, "10", "2026-01-01"), pay(8, "10", "2026-07-02"), premium(1, "10", "2026-01-01")];
    const answer = report(entries, rates, "week", "2026-07-01");
    assert.deepEqual(answer.total, {
      seconds: 7 * HOUR,
      payroll_cents: null,
      comp_cents: null,
      missing_pay_seconds: HOUR,
      missing_comp_seconds: 5 * HOUR,
    });
    assert.deepEqual(person(answer, 7), {
      id: 7,
      name: "Ana Ruiz",
      seconds: 6 * HOUR,
      payroll_cents: 6000,
      open_shifts: 1,
      class_totals: [
        { id: 1, seconds: 2 * HOUR, comp_cents: 200 },
        { id: 2, seconds: HOUR, comp_cents: null },
      ],
    });
    assert.deepEqual(person(answer, 8), {
      id: 8,
      name: "Worker 8",
      seconds: HOUR,
      payroll_cents: null,
      open_shifts: 0,
      class_totals: [{ id: 1, seconds: HOUR, comp_cents: null }],
    });
    assert.deepEqual(person(answer, 9), {
      id: 9,
      name: "Former Hand",
      seconds: 0,
      payroll_cents: 0,
      open_shifts: 1,
      class_totals: [],
    });
    assert.deepEqual(answer.classes, [
      { id: 1, name: "5551 — Roofing", seconds: 3 * HOUR, comp_cents: null },
      { id: 2, name: "8810 — Clerical", seconds: HOUR, comp_cents: null },
    ]);
  });

  it("rounds half a cent up once per shift, never on the sums", () => {
    /** @type {[shifts: number[], payRate: string, premiumRate: string, payCents: number, compCents: number][]} */
    const cases = [
      // [shift seconds, pay, premium, pay cents, comp cents]
      [[18], "1", "0", 1, 0], // 0.5 cent
      [[17], "1", "0", 0, 0], // 0.47 cent
      [[18, 18], "1", "0", 2, 0], // two halves round up twice
      [[HOUR], "100", "0.005", 10000, 1], // premium of exactly half a cent
      [[HOUR], "100", "0.0049", 10000, 0],
      [[HOUR / 2], "0.01", "100000", 1, 500], // half a cent of pay; the premium is 1000 × the unrounded 0.5 cent
    ];
    for (const [shifts, payRate, premiumRate, payCents, compCents] of cases) {
      const entries = shifts.map((seconds, index) => shift(7, `2026-07-0${index + 1}`, seconds));
      const answer = report(
        entries,
        [pay(7, payRate, "2026-01-01"), premium(1, premiumRate, "2026-01-01")],
        "month",
        "2026-07-01",
      );
      assert.equal(answer.total.payroll_cents, payCents, `${shifts} s at ${payRate}`);
      assert.equal(answer.total.comp_cents, compCents, `${shifts} s at ${payRate} with ${premiumRate}`);
    }
  });

  it("keeps large totals exact", () => {
    const entries = [];
    for (let worker = 0; worker < 500; worker += 1) {
      for (let day = 1; day <= 10; day += 1)
        entries.push(shift(worker, `2026-07-${String(day).padStart(2, "0")}`, 10 * HOUR + 1));
    }
    const rates = Array.from({ length: 500 }, (_, worker) => pay(worker, "99999.99", "2026-01-01")).concat(
      premium(1, "99999.9999", "2026-01-01"),
    );
    const answer = report(entries, rates, "month", "2026-07-01");
    const shiftPay = (BigInt(10 * HOUR + 1) * 9999999n * 2n + 3600n) / 7200n;
    const shiftComp = (BigInt(10 * HOUR + 1) * 9999999n * 999999999n * 2n + 3_600_000_000n) / 7_200_000_000n;
    assert.equal(answer.total.payroll_cents, Number(shiftPay * 5000n));
    assert.equal(BigInt(answer.total.comp_cents), shiftComp * 5000n);
    assert.ok(Number.isSafeInteger(answer.total.comp_cents));
  });
});

describe("rates and master timesheet routes", () => {
  const service = useService();
  let owner;
  beforeEach(async () => (owner = await service.signIn()));

  const master = (period, start, token = owner, business = 2) =>
    service.request("GET", `/timekeeping/master?business_id=${business}&period=${period}&start=${start}`, { token });
  const saveRate = (body, token = owner, business = 2) =>
    service.request("POST", `/timekeeping/rates?business_id=${business}`, { token, body });
  const today = () => service.store.now().toISOString().slice(0, 10);
  // Last week is always over, so its seeded shifts are finished whatever day and hour the test runs.
  const lastWeek = () => new Date(service.store.now().getTime() - 7 * 86_400_000).toISOString().slice(0, 10);

  it("refuses everyone but the owner", async () => {
    const admin = await service.signIn("avery.admin@velmora.test");
    for (const answer of [
      await master("week", today(), admin),
      await service.request("GET", "/timekeeping/rates?business_id=2", { token: admin }),
      await saveRate({ user_id: 4, effective_on: today(), amount: "30" }, admin),
    ]) {
      assert.equal(answer.status, 403);
      assert.match(answer.json.detail, /Only the owner/);
    }
  });

  it("keeps each amount exactly as sent and lists rates in the order of saving", async () => {
    const before = (await service.request("GET", "/timekeeping/rates?business_id=2", { token: owner })).json;
    const first = await saveRate({ class_code_id: 3, effective_on: "2026-01-01", amount: "12.3450" });
    const second = await saveRate({ user_id: 4, effective_on: "2025-01-01", amount: "31.1" });
    assert.equal(first.status, 201);
    assert.deepEqual(first.json, {
      id: first.json.id,
      business_id: 2,
      user_id: null,
      class_code_id: 3,
      amount: "12.3450",
      effective_on: "2026-01-01",
      created_at: first.json.created_at,
    });
    const list = (await service.request("GET", "/timekeeping/rates?business_id=2", { token: owner })).json;
    assert.deepEqual(
      list.slice(before.length).map((rate) => [rate.id, rate.amount]),
      [
        [first.json.id, "12.3450"],
        [second.json.id, "31.1"],
      ],
    );
    // A retired class code takes a premium too.
    assert.equal((await saveRate({ class_code_id: 4, effective_on: "2026-01-01", amount: "5" })).status, 201);
  });

  it("refuses amounts and subjects that do not fit, in the validation shape", async () => {
    /** @type {[body: object, field: string, type: string, ctx: object | undefined][]} */
    const cases = [
      [{ user_id: 4, amount: "12.345" }, "amount", "decimal_max_places", { decimal_places: 2 }],
      [{ class_code_id: 1, amount: "1.23456" }, "amount", "decimal_max_places", { decimal_places: 4 }],
      [{ user_id: 4, amount: "100000.01" }, "amount", "less_than_equal", { le: 100000 }],
      [{ user_id: 4, amount: "-1" }, "amount", "greater_than_equal", { ge: 0 }],
      [{ user_id: 4, amount: "twelve" }, "amount", "decimal_parsing", undefined],
      [{ user_id: 4, amount: true }, "amount", "decimal_parsing", undefined],
      [{ user_id: 4, class_code_id: 1, amount: "1" }, "class_code_id", "value_error", undefined],
      [{ amount: "1" }, "user_id", "value_error", undefined],
      [{ user_id: 4242, amount: "1" }, "user_id", "value_error", undefined],
      [{ class_code_id: 999, amount: "1" }, "class_code_id", "value_error", undefined],
    ];
    const count = service.store.table("timekeeping-rates").size;
    for (const [body, field, type, ctx] of cases) {
      const answer = await saveRate({ effective_on: "2026-01-01", ...body });
      assert.equal(answer.status, 422, JSON.stringify(body));
      const [error] = answer.json.detail;
      assert.deepEqual([error.loc, error.type, error.ctx], [["body", field], type, ctx], JSON.stringify(body));
    }
    assert.equal(service.store.table("timekeeping-rates").size, count, "nothing refused is kept");
    // 12.345 is a valid premium.
    assert.equal((await saveRate({ class_code_id: 1, effective_on: "2026-01-01", amount: "12.345" })).status, 201);
  });

  it("answers the seeded report with missing rates and prices it once a rate is saved", async () => {
    const week = (await master("week", lastWeek())).json;
    assert.match(week.basis, /no overtime premium/);
    const unpaid = week.people.find((entry) => entry.payroll_cents === null && entry.seconds > 0);
    assert.ok(unpaid, "a seeded worker has no pay rate");
    assert.ok(week.total.missing_pay_seconds >= unpaid.seconds);
    assert.ok(week.people.some((entry) => entry.payroll_cents > 0));
    assert.equal((await saveRate({ user_id: unpaid.id, effective_on: "2020-01-01", amount: "25" })).status, 201);
    const priced = (await master("week", lastWeek())).json.people.find((entry) => entry.id === unpaid.id);
    assert.equal(priced.payroll_cents > 0, true);
    assert.ok(
      Math.abs(priced.payroll_cents - Math.round((priced.seconds * 2500) / 3600)) <= 10,
      "priced per shift at $25 an hour",
    );
    // Class names carry the code first.
    assert.ok(week.classes.every((entry) => / — /.test(entry.name)));
  });

  it("validates the period and the date", async () => {
    assert.equal((await master("year", today())).status, 422);
    assert.equal((await master("week", "2026-02-30")).status, 422);
    assert.equal((await master("week", today(), owner, 99)).status, 404);
  });
});
