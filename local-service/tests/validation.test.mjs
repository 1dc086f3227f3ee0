// The 422 answers every route builds from its declared fields.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { missingField, t, unprocessable, validate, validationErrors, valueError } from "../src/validation.mjs";
import { HttpError } from "../src/http.mjs";
import { startService } from "./support.mjs";

const JOB = {
  title: t.string({ required: true, trim: true, max: 20 }),
  crew_size: t.integer({ min: 1, max: 12 }),
  rate: t.number({ gt: 0, message: "Rate must be above zero" }),
  tax: t.number({ min: 0, max: 100, places: 3 }),
  status: t.enum(["open", "won", "lost"]),
  starts_on: t.date(),
  reminder_at: t.datetime({ nullable: true }),
  tags: t.list(t.string({ max: 5 }), { max: 3 }),
  urgent: t.boolean(),
  timezone: t.timezone(),
  site: t.object({ city: t.string({ required: true }) }),
  hours: t.hours(),
  price: t.dollars(),
  count: t.quantity(),
};

/** [case, body, expected [loc, type] pairs]. */
const CASES = [
  ["a missing required field", { crew_size: 2 }, [[["body", "title"], "missing"]]],
  ["a blank required text", { title: "   " }, [[["body", "title"], "missing"]]],
  ["a required text of invisible characters", { title: "\u200B\u202E\u2060" }, [[["body", "title"], "missing"]]],
  ["a text with a lone surrogate", { title: "Ro\uD800sa" }, [[["body", "title"], "value_error"]]],
  ["hours beyond a task's", { title: "A", hours: 10_000.25 }, [[["body", "hours"], "less_than_equal"]]],
  ["dollars with a third decimal", { title: "A", price: 1.005 }, [[["body", "price"], "decimal_max_places"]]],
  ["dollars beyond nine digits", { title: "A", price: 1e9 }, [[["body", "price"], "less_than_equal"]]],
  ["a negative quantity", { title: "A", count: -0.5 }, [[["body", "count"], "greater_than_equal"]]],
  ["a text of the wrong type", { title: 12 }, [[["body", "title"], "string_type"]]],
  ["a text too long", { title: "x".repeat(21) }, [[["body", "title"], "string_too_long"]]],
  ["an integer with a fraction", { title: "A", crew_size: 2.5 }, [[["body", "crew_size"], "int_from_float"]]],
  ["an integer given as text", { title: "A", crew_size: "2" }, [[["body", "crew_size"], "int_type"]]],
  ["a number below its range", { title: "A", crew_size: 0 }, [[["body", "crew_size"], "greater_than_equal"]]],
  ["a number above its range", { title: "A", crew_size: 13 }, [[["body", "crew_size"], "less_than_equal"]]],
  ["a number with too many decimal places", { title: "A", tax: 8.1234 }, [[["body", "tax"], "decimal_max_places"]]],
  ["a field with its own message", { title: "A", rate: -1 }, [[["body", "rate"], "value_error"]]],
  ["a value outside the enum", { title: "A", status: "maybe" }, [[["body", "status"], "literal_error"]]],
  ["an impossible date", { title: "A", starts_on: "2026-02-30" }, [[["body", "starts_on"], "date_parsing"]]],
  ["a date in another format", { title: "A", starts_on: "12/01/2026" }, [[["body", "starts_on"], "date_parsing"]]],
  ["an instant that is not one", { title: "A", reminder_at: "tomorrow" }, [[["body", "reminder_at"], "datetime_parsing"]]],
  ["null where it is not allowed", { title: null }, [[["body", "title"], "string_type"]]],
  ["a list item at fault, by index", { title: "A", tags: ["ok", "too-long"] }, [[["body", "tags", 1], "string_too_long"]]],
  ["a list too long", { title: "A", tags: ["a", "b", "c", "d"] }, [[["body", "tags"], "too_long"]]],
  ["a boolean given as text", { title: "A", urgent: "yes" }, [[["body", "urgent"], "bool_type"]]],
  ["an unknown time zone", { title: "A", timezone: "Mars/Olympus" }, [[["body", "timezone"], "value_error"]]],
  ["a nested field missing", { title: "A", site: {} }, [[["body", "site", "city"], "missing"]]],
  ["a body that is a list", [1, 2], [[["body"], "model_type"]]],
  ["no body at all", undefined, [[["body"], "missing"]]],
  [
    "two faults at once, in declared order",
    { title: "", crew_size: "x" },
    [
      [["body", "title"], "missing"],
      [["body", "crew_size"], "int_type"],
    ],
  ],
];

describe("validation", () => {
  for (const [name, body, expected] of CASES) {
    it(`reports ${name}`, () => {
      const errors = validationErrors(JOB, body);
      assert.deepEqual(
        errors.map((error) => [error.loc, error.type]),
        expected,
      );
      for (const error of errors) assert.equal(typeof error.msg, "string");
    });
  }

  it("keeps only declared fields, trimmed, and ignores the rest", () => {
    const value = validate(JOB, {
      title: "  Roof  ",
      crew_size: 3,
      rate: 42.5,
      reminder_at: null,
      is_admin: true,
      customer_id: 9,
    });
    assert.deepEqual(value, { title: "Roof", crew_size: 3, rate: 42.5, reminder_at: null });
  });

  it("requires nothing of a partial change but still checks what it holds", () => {
    assert.deepEqual(validate(JOB, { status: "won" }, { partial: true }), { status: "won" });
    assert.deepEqual(
      validationErrors(JOB, { title: "" }, { partial: true }).map((error) => error.loc),
      [["body", "title"]],
    );
  });

  it("reads query values as text and places their errors under query", () => {
    const query = new URLSearchParams("crew_size=4&urgent=true&status=open");
    assert.deepEqual(
      validate({ crew_size: t.integer(), urgent: t.boolean(), status: t.enum(["open"]) }, query, { where: "query" }),
      {
        crew_size: 4,
        urgent: true,
        status: "open",
      },
    );
    const errors = validationErrors({ limit: t.integer({ max: 100 }) }, new URLSearchParams("limit=500"), { where: "query" });
    assert.deepEqual(
      errors.map((error) => [error.loc, error.type]),
      [[["query", "limit"], "less_than_equal"]],
    );
  });

  it("throws the 422 answer with the error list as its detail", () => {
    assert.throws(
      () => validate(JOB, {}),
      (error) => error instanceof HttpError && error.status === 422 && error.detail[0].loc[1] === "title",
    );
  });

  it("words a route's own refusals as the declared checks do", () => {
    assert.deepEqual(valueError(["body", "items", 2], "Choose another task"), {
      loc: ["body", "items", 2],
      type: "value_error",
      msg: "Value error, Choose another task",
    });
    assert.deepEqual(missingField(["query", "business_id"]), {
      loc: ["query", "business_id"],
      type: "missing",
      msg: "Field required",
    });
    const refusal = unprocessable(["body", "title"], "Taken");
    assert.ok(refusal instanceof HttpError);
    assert.equal(refusal.status, 422);
    assert.deepEqual(refusal.detail, [{ loc: ["body", "title"], type: "value_error", msg: "Value error, Taken" }]);
  });

  it("answers malformed JSON on any declared route with a 422 field list", async () => {
    const service = await startService();
    try {
      const answer = await service.request("PUT", "/settings/appearance", { token: await service.signIn(), body: "{oops" });
      assert.equal(answer.status, 422);
      assert.deepEqual(
        answer.json.detail.map((error) => [error.loc, error.type]),
        [[["body"], "json_invalid"]],
      );
    } finally {
      await service.close();
    }
  });
});
