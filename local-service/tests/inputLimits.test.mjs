// What a careless or hostile entry meets: hours, quantities and money beyond what
// the service keeps, and names that show nothing, are refused with a 422 naming
// the field; a stored value beyond the limits leaves the figures finite.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { draftLine, estimateDraft } from "../src/store/seed/financeDocuments.mjs";
import { PROJECT_ITEMS } from "../src/store/seed/projects.mjs";
import { useService } from "./support.mjs";

const OWNER = "demo@velmora.test";
/** Numbers no field of hours, quantity or money takes, sent as JSON. */
const HOSTILE_NUMBERS = [1e9, 1e308, -1, "NaN", "Infinity"];
/** The same as decimal texts, as the finance page sends what was typed. */
const HOSTILE_DECIMALS = ["1000000000", "1e308", "-1", "NaN", "Infinity"];

describe("stand-in: limits of hours, quantities and money", () => {
  const service = useService({ signIn: [OWNER] });
  const call = (method, path, body) => service.request(method, path, { token: service.tokens[OWNER], body });
  let project;
  let task;
  let template;
  let equipment;
  let subcontractor;

  beforeEach(async () => {
    project = (await call("GET", "/field-notes/projects")).json.find(
      (entry) => entry.business_id === 2 && entry.project_type === "service",
    );
    task = (await call("GET", "/field-notes")).json.find(
      (item) => item.project_id === project.id && item.category === "project_tasks",
    );
    template = (await call("POST", "/project-templates", { business_id: 2, name: "Limits" })).json;
    equipment = (await call("GET", "/equipment?business_id=2")).json[0];
    subcontractor = (await call("GET", "/subcontractors?business_id=2")).json[0];
  });

  /**
   * [field, request that carries `value` in that field, the field's location].
   * @type {[string, (value: unknown) => [string, string, object], (string | number)[]][]}
   */
  const NUMBER_FIELDS = [
    [
      "a new task's estimated hours",
      (value) => [
        "POST",
        "/field-notes",
        {
          business_id: 2,
          project_id: project.id,
          category: "project_tasks",
          title: "Frame",
          estimated_hours: value,
        },
      ],
      ["body", "estimated_hours"],
    ],
    ["a task's actual hours", (value) => ["PATCH", `/field-notes/${task.id}`, { actual_hours: value }], ["body", "actual_hours"]],
    [
      "a template task's estimated hours",
      (value) => [
        "POST",
        `/project-templates/${template.id}/tasks`,
        { category: "project_tasks", title: "Frame", estimated_hours: value },
      ],
      ["body", "estimated_hours"],
    ],
    [
      "a business's hours per workday",
      (value) => ["PATCH", "/businesses/2", { hours_per_workday: value }],
      ["body", "hours_per_workday"],
    ],
    [
      "a part's quantity on hand",
      (value) => ["POST", `/equipment/${equipment.id}/parts`, { part: "Filter", quantity_on_hand: value }],
      ["body", "quantity_on_hand"],
    ],
    [
      "a subcontractor payment",
      (value) => [
        "POST",
        `/subcontractors/${subcontractor.id}/payments`,
        { business_id: subcontractor.business_id, payment_date: "2026-03-02", amount: value },
      ],
      ["body", "amount"],
    ],
  ];

  for (const [field, request, loc] of NUMBER_FIELDS) {
    it(`refuses hostile numbers as ${field}`, async () => {
      for (const value of HOSTILE_NUMBERS) {
        const [method, path, body] = request(value);
        const { status, json } = await call(method, path, body);
        assert.equal(status, 422, `${field}: ${JSON.stringify(value)}`);
        assert.deepEqual(
          json.detail.map((error) => error.loc),
          [loc],
          `${field}: ${JSON.stringify(value)}`,
        );
      }
    });
  }

  it("keeps the largest values each field allows", async () => {
    const hours = await call("PATCH", `/field-notes/${task.id}`, { estimated_hours: 10_000, actual_hours: 0 });
    assert.equal(hours.status, 200);
    const part = await call("POST", `/equipment/${equipment.id}/parts`, { part: "Bolt", quantity_on_hand: 999_999_999.9999 });
    assert.equal(part.status, 201);
    const payment = await call("POST", `/subcontractors/${subcontractor.id}/payments`, {
      business_id: subcontractor.business_id,
      payment_date: "2026-03-02",
      amount: 999_999_999.99,
    });
    assert.equal(payment.status, 201);
    const quarter = await call("PATCH", "/businesses/2", { hours_per_workday: 7.75 });
    assert.equal(quarter.status, 200);
  });

  it("takes hours per workday only in quarter hours, so no task splits into endless days", async () => {
    for (const hours of [0.0001, 7.3, 24.25, 0]) {
      const { status, json } = await call("PATCH", "/businesses/2", { hours_per_workday: hours });
      assert.equal(status, 422, String(hours));
      assert.deepEqual(json.detail[0].loc, ["body", "hours_per_workday"]);
    }
  });

  describe("estimate amounts", () => {
    const line = (fields) => draftLine("material", "", "1", { unit_price: "1", taxable: true, source: "manual", ...fields });
    // No overhead, profit or tax, so that the totals are the lines' cost.
    const plain = { overhead_enabled: false, profit_enabled: false, tax_percent: "0", lines: [line({})] };
    const preview = (fields) =>
      call(
        "POST",
        "/finance/businesses/2/estimates/preview",
        estimateDraft({ title: "Porch", customer: "Rosa", ...plain, ...fields }),
      );

    /**
     * [field, draft fields carrying the typed text, its location].
     * @type {[string, (text: string) => object, (string | number)[]][]}
     */
    const DECIMAL_FIELDS = [
      ["a line's quantity", (text) => ({ lines: [line({ quantity: text })] }), ["body", "lines", 0, "quantity"]],
      ["a line's unit price", (text) => ({ lines: [line({ unit_price: text })] }), ["body", "lines", 0, "unit_price"]],
      ["a fixed discount", (text) => ({ discount_mode: "fixed", discount: text }), ["body", "discount"]],
    ];
    for (const [field, fields, loc] of DECIMAL_FIELDS) {
      it(`refuses hostile amounts as ${field}`, async () => {
        for (const text of HOSTILE_DECIMALS) {
          const { status, json } = await preview(fields(text));
          assert.equal(status, 422, `${field}: ${text}`);
          assert.deepEqual(
            json.detail.map((error) => error.loc),
            [loc],
            `${field}: ${text}`,
          );
        }
      });
    }

    it("refuses a line or a total beyond the cents the service keeps, and takes the largest that fits", async () => {
      const huge = await preview({ lines: [line({ quantity: "999999999", unit_price: "999999999" })] });
      assert.equal(huge.status, 422);
      assert.deepEqual(huge.json.detail[0].loc, ["body", "lines", 0, "quantity"]);

      const lines = Array.from({ length: 2 }, () => line({ quantity: "1000", unit_price: "999999999.99" }));
      const total = await preview({ lines });
      assert.equal(total.status, 422);
      assert.deepEqual(total.json.detail[0].loc, ["body", "total"]);

      const fits = await preview({ lines: lines.slice(1) });
      assert.equal(fits.status, 200);
      assert.equal(fits.json.totals.total_cents, 99_999_999_999_000);
    });
  });

  it("keeps the open-hours figures finite when a stored task holds more than any entry may", async () => {
    const items = service.store.table(PROJECT_ITEMS).where((item) => item.category === "project_tasks" && !item.is_completed);
    for (const item of items.slice(0, 3)) item.estimated_hours = 1e308;
    const { status, text, json } = await call("GET", "/intelligence");
    assert.equal(status, 200);
    assert.doesNotMatch(text, /Infinity|NaN/);
    const labor = json.business_health.metrics.find((metric) => metric.label === "Estimated Labor Remaining");
    assert.match(labor.value, /^\d+(\.\d)? h$/);
  });
});

describe("stand-in: names and titles that show nothing", () => {
  const service = useService({ signIn: [OWNER] });
  const call = (method, path, body) => service.request(method, path, { token: service.tokens[OWNER], body });

  /** Texts with nothing to see, and texts holding half of a surrogate pair. */
  const INVISIBLE_NAMES = [
    ["zero-width characters", "\u200B\u200C\u200D\u2060"],
    ["a right-to-left override", "\u202E"],
    ["isolates, a byte-order mark and no-break spaces", "\u2066\u2069\uFEFF\u00A0\u3000"],
    ["a Hangul filler", "\u3164"],
  ];
  const BROKEN_NAMES = [
    ["a lone high surrogate", "\uD800"],
    ["a lone low surrogate inside a name", "Ro\uDC00sa"],
  ];

  /**
   * [record, request carrying `name` in its name field, the field's location].
   * @type {[string, (name: string) => [string, string, object], string[]][]}
   */
  const NAME_FIELDS = [
    ["contact", (name) => ["POST", "/contacts", { name, business_ids: [2] }], ["body", "name"]],
    [
      "lead",
      (name) => ["POST", "/leads", { business_id: 2, customer_name: name, project_name: "Deck" }],
      ["body", "customer_name"],
    ],
    ["document folder", (name) => ["POST", "/documents/folders", { name }], ["body", "name"]],
    ["project", (name) => ["POST", "/field-notes/projects", { business_id: 2, name, project_type: "service" }], ["body", "name"]],
    ["project template", (name) => ["POST", "/project-templates", { business_id: 2, name }], ["body", "name"]],
    [
      "command center item",
      (name) => ["POST", "/command-center/items", { personal: true, section: "today", title: name }],
      ["body", "title"],
    ],
  ];

  for (const [record, request, loc] of NAME_FIELDS) {
    it(`refuses a ${record} named with invisible characters alone, or with a broken character`, async () => {
      for (const [kind, name] of [...INVISIBLE_NAMES, ...BROKEN_NAMES]) {
        const [method, path, body] = request(name);
        const { status, json } = await call(method, path, body);
        assert.equal(status, 422, `${record}: ${kind}`);
        const broken = BROKEN_NAMES.some(([, text]) => text === name);
        assert.deepEqual(
          json.detail.map((error) => [error.loc, error.type]),
          [[loc, broken ? "value_error" : "missing"]],
          `${record}: ${kind}`,
        );
      }
      const [method, path, body] = request("\u200BRosa \u202EMartinez");
      assert.ok([200, 201].includes((await call(method, path, body)).status), `${record}: a name with letters is taken`);
    });
  }
});
