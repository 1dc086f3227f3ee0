// The command center in the stand-in: the seeded workspaces, capture, edit,
// completion and deletion with their checks, who sees which items, the dates
// the service computes for operating procedures, and a series whose next task
// stays out of the list until it is due.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { startService, useService } from "./support.mjs";
import { occurrenceAfter, occurrenceOnOrAfter, summaryOf } from "../src/shared/procedureRecurrence.mjs";

const OWNER = "demo@velmora.test";
const ADMIN = "avery.admin@velmora.test";
// Sunday 13 December 2026, 10:00 in Denver.
const NOW = "2026-12-13T17:00:00Z";

const days = (interval = 1) => ({
  interval,
  unit: "day",
  weekdays: [],
  day_mode: "day_of_month",
  month_day: null,
  month: null,
  missing_day_policy: "last_day",
});
const weeks = (weekdays, interval = 1) => ({ ...days(interval), unit: "week", weekdays });
const months = (monthDay, more = {}) => ({ ...days(), unit: "month", month_day: monthDay, ...more });
const years = (month, monthDay, more = {}) => ({ ...days(), unit: "year", month, month_day: monthDay, ...more });

describe("procedure occurrences", () => {
  /**
   * [name, schedule, anchor, from, occurrence on or after `from`, the one after it, summary]
   * @type {[string, object, string, string, string, string, string][]}
   */
  const cases = [
    ["every 3 days", days(3), "2026-12-01", "2026-12-13", "2026-12-13", "2026-12-16", "Every 3 days"],
    ["every 3 days between occurrences", days(3), "2026-12-01", "2026-12-14", "2026-12-16", "2026-12-19", "Every 3 days"],
    [
      "Monday and Friday",
      weeks([0, 4]),
      "2026-12-01",
      "2026-12-13",
      "2026-12-14",
      "2026-12-18",
      "Every week on Monday and Friday",
    ],
    [
      "every other Wednesday",
      weeks([2], 2),
      "2026-12-02",
      "2026-12-03",
      "2026-12-16",
      "2026-12-30",
      "Every 2 weeks on Wednesday",
    ],
    [
      "the 31st, last day when missing",
      months(31),
      "2026-01-31",
      "2027-02-01",
      "2027-02-28",
      "2027-03-31",
      "Every month on day 31",
    ],
    [
      "the 31st, skipped when missing",
      months(31, { missing_day_policy: "skip" }),
      "2026-01-31",
      "2027-02-01",
      "2027-03-31",
      "2027-05-31",
      "Every month on day 31 (skipped when missing)",
    ],
    [
      "quarterly on the 15th",
      { ...months(15), interval: 3 },
      "2026-11-15",
      "2026-11-16",
      "2027-02-15",
      "2027-05-15",
      "Every 3 months on day 15",
    ],
    [
      "the last day of the month",
      months(null, { day_mode: "last_day" }),
      "2026-01-01",
      "2026-02-01",
      "2026-02-28",
      "2026-03-31",
      "Every month on the last day",
    ],
    [
      "29 February, last day when missing",
      years(2, 29),
      "2024-02-29",
      "2025-01-01",
      "2025-02-28",
      "2026-02-28",
      "Every year on February 29",
    ],
    [
      "29 February, skipped when missing",
      years(2, 29, { missing_day_policy: "skip" }),
      "2024-02-29",
      "2025-01-01",
      "2028-02-29",
      "2032-02-29",
      "Every year on February 29 (skipped when missing)",
    ],
  ];
  for (const [name, schedule, anchor, from, onOrAfter, after, summary] of cases) {
    it(name, () => {
      assert.equal(occurrenceOnOrAfter(schedule, anchor, from), onOrAfter);
      assert.equal(occurrenceAfter(schedule, anchor, onOrAfter), after);
      assert.equal(summaryOf(schedule), summary);
    });
  }
});

describe("command-center items", () => {
  const service = useService({ now: NOW, frozen: true, signIn: [OWNER, ADMIN] });
  const { tokens } = service;
  const call = (method, path, payload, email = OWNER) => service.request(method, path, { token: tokens[email], body: payload });
  const list = async (query, email) =>
    (await call("GET", `/command-center/items?${query}`, undefined, email)).json.filter((item) => item.source_type !== "lead");
  const create = async (fields, email) => {
    const answer = await call(
      "POST",
      "/command-center/items",
      { business_id: 2, personal: false, section: "today", title: "Item", description: null, ...fields },
      email,
    );
    assert.equal(answer.status, 201, answer.text);
    return answer.json;
  };
  const daily = {
    procedure_group: "daily",
    recurrence_type: "daily",
    recurrence_schedule: days(),
    recurrence_anchor_on: "2026-12-13",
  };
  const historyOf = (id) =>
    service.store
      .table("timeline-events")
      .where((event) => event.object_type === "command_center_item" && event.object_id === id)
      .map((event) => event.event_type);

  it("seeds every section of each workspace, every procedure group and a daily close in one business only", async () => {
    const groups = new Set();
    for (const query of ["business_id=2", "business_id=3", "personal=true"]) {
      const items = await list(query);
      assert.deepEqual(
        [...new Set(items.map((item) => item.section))].sort(),
        ["inbox", "recurring", "today", "triggers", "waiting"],
        query,
      );
      assert.ok(
        items.some((item) => item.is_completed),
        query,
      );
      for (const item of items.filter((entry) => entry.section === "recurring")) groups.add(item.procedure_group);
    }
    assert.deepEqual([...groups].sort(), [
      "biweekly",
      "custom",
      "daily",
      "first_of_month",
      "friday",
      "general",
      "monthly",
      "quarterly",
      "weekly",
      "yearly",
    ]);
    const summit = await list("business_id=2");
    const byTitle = (title) => summit.find((item) => item.title === title);
    assert.deepEqual(
      [
        byTitle("Daily Close"),
        byTitle("Friday site cleanup"),
        byTitle("Renew contractor license"),
        byTitle("Check truck fluids"),
      ].map((item) => [item.due_on, item.recurrence_summary]),
      [
        ["2026-12-13", "Every day"],
        ["2026-12-18", "Every week on Friday"],
        ["2027-03-31", "Every year on March 31"],
        ["2026-12-14", "Every week on Monday"],
      ],
    );
    assert.equal(byTitle("Check truck fluids").last_completed_on, "2026-12-11");
    assert.deepEqual(
      [byTitle("Old safety checklist").recurrence_needs_repair, byTitle("Old safety checklist").recurrence_summary],
      [true, null],
    );
    assert.ok(!(await list("business_id=3")).some((item) => item.title === "Daily Close"));
    assert.ok(summit.every((item) => !("owner_user_id" in item) && !("series_id" in item)));
  });

  it("captures items at the end of their section, each workspace numbered on its own, and keeps personal ones private", async () => {
    const first = await create({ section: "inbox", title: "  Sketch  ", description: "  " });
    const second = await create({ section: "inbox", title: "Another" });
    const mine = await create({ business_id: null, personal: true, section: "inbox", title: "Mine" });
    const summitInbox = (await list("business_id=2")).filter((item) => item.section === "inbox");
    assert.deepEqual(
      summitInbox.slice(-2).map((item) => [item.title, item.description]),
      [
        ["Sketch", null],
        ["Another", null],
      ],
    );
    assert.equal(second.position, first.position + 1);
    assert.equal(mine.position, (await list("personal=true")).filter((item) => item.section === "inbox").length - 1);
    // The admin sees the business's items but neither the owner's personal item nor a way to change it.
    assert.ok((await list("all_businesses=true", ADMIN)).some((item) => item.id === first.id));
    assert.ok(!(await list("all_businesses=true", ADMIN)).some((item) => item.id === mine.id));
    assert.equal((await call("PATCH", `/command-center/items/${mine.id}`, { is_completed: true }, ADMIN)).status, 404);
    assert.equal((await call("DELETE", `/command-center/items/${mine.id}`, undefined, ADMIN)).status, 404);
    assert.deepEqual(historyOf(first.id), ["create"]);
  });

  it("refuses bodies that break the checks, naming the field", async () => {
    const base = { business_id: 2, personal: false, section: "recurring", title: "Procedure", description: null, ...daily };
    const cases = [
      [{ title: "   " }, ["body", "title"]],
      [{ title: "x".repeat(256) }, ["body", "title"]],
      [{ description: "x".repeat(4001) }, ["body", "description"]],
      [{ section: "someday" }, ["body", "section"]],
      [{ personal: true }, ["body", "personal"]],
      [{ recurrence_type: null }, ["body", "recurrence_type"]],
      [{ recurrence_anchor_on: null }, ["body", "recurrence_anchor_on"]],
      [{ recurrence_schedule: null }, ["body", "recurrence_schedule"]],
      [{ recurrence_schedule: { ...days(), interval: 101 } }, ["body", "recurrence_schedule", "interval"]],
      [{ recurrence_schedule: { ...days(), unit: "fortnight" } }, ["body", "recurrence_schedule", "unit"]],
      [{ recurrence_type: "weekly", recurrence_schedule: weeks([]) }, ["body", "recurrence_schedule", "weekdays"]],
      [{ recurrence_type: "weekly", recurrence_schedule: weeks([4, 1]) }, ["body", "recurrence_schedule", "weekdays"]],
      [{ recurrence_type: "weekly", recurrence_schedule: days() }, ["body", "recurrence_schedule", "unit"]],
      [{ recurrence_type: "biweekly", recurrence_schedule: weeks([1]) }, ["body", "recurrence_schedule", "interval"]],
      [{ recurrence_type: "monthly", recurrence_schedule: months(null) }, ["body", "recurrence_schedule", "month_day"]],
      [{ recurrence_type: "yearly", recurrence_schedule: years(null, 3) }, ["body", "recurrence_schedule", "month"]],
      [{ recurrence_type: "yearly", recurrence_schedule: years(13, 3) }, ["body", "recurrence_schedule", "month"]],
    ];
    for (const [fields, loc] of cases) {
      const answer = await call("POST", "/command-center/items", { ...base, ...fields });
      assert.equal(answer.status, 422, JSON.stringify(fields));
      assert.ok(
        answer.json.detail.some((error) => JSON.stringify(error.loc) === JSON.stringify(loc)),
        `${JSON.stringify(fields)}: ${answer.text}`,
      );
    }
    assert.equal((await call("POST", "/command-center/items", { ...base, business_id: 5 })).status, 404);
    const item = await create({});
    assert.equal((await call("PATCH", `/command-center/items/${item.id}`, { title: "" })).status, 422);
    assert.equal((await call("PATCH", `/command-center/items/${item.id}`, { description: "only details" })).status, 422);
  });

  it("edits, completes and deletes an item, recording each change; lead follow-ups change only through their lead", async () => {
    const item = await create({ section: "waiting", title: "Deposit" });
    const edited = await call("PATCH", `/command-center/items/${item.id}`, {
      title: " Deposit from Lee ",
      description: "Line one\nline two",
      ...daily,
    });
    assert.deepEqual(
      [edited.json.title, edited.json.description, edited.json.recurrence_type, edited.json.procedure_group],
      ["Deposit from Lee", "Line one\nline two", null, null],
    );
    assert.equal((await call("PATCH", `/command-center/items/${item.id}`, { is_completed: true })).json.is_completed, true);
    assert.equal((await call("DELETE", `/command-center/items/${item.id}`)).status, 204);
    assert.ok(!(await list("business_id=2")).some((entry) => entry.id === item.id));
    assert.deepEqual(historyOf(item.id), ["create", "update", "update", "delete"]);
    const lead = (await call("GET", "/command-center/items?all_businesses=true")).json.find(
      (entry) => entry.source_type === "lead",
    );
    assert.equal((await call("PATCH", `/command-center/items/${lead.id}`, { is_completed: true })).status, 409);
    assert.equal((await call("DELETE", `/command-center/items/${lead.id}`)).status, 409);
  });

  it("restores a deleted procedure with its due date and completion", async () => {
    const answer = await create({
      section: "recurring",
      title: "Restored",
      ...daily,
      procedure_group: "friday",
      recurrence_type: "weekly",
      recurrence_schedule: weeks([4]),
      due_on: "2026-12-04",
      is_completed: true,
    });
    assert.deepEqual(
      [answer.due_on, answer.is_completed, answer.procedure_group, answer.recurrence_summary],
      ["2026-12-04", true, "friday", "Every week on Friday"],
    );
    const legacy = await create({
      section: "recurring",
      title: "Legacy",
      procedure_group: "general",
      recurrence_type: "custom",
      recurrence_schedule: null,
      recurrence_anchor_on: "2025-01-01",
      due_on: "2025-02-01",
    });
    assert.deepEqual([legacy.recurrence_needs_repair, legacy.due_on], [true, "2025-02-01"]);
  });

  it("completing a procedure advances its series; the next task shows once due, and re-opening takes it back", async () => {
    const procedure = await create({
      section: "recurring",
      title: "Lock the yard",
      ...daily,
      recurrence_anchor_on: "2026-12-01",
    });
    assert.equal(procedure.due_on, "2026-12-13");
    await call("PATCH", `/command-center/items/${procedure.id}`, { is_completed: true });
    const series = async () => (await list("business_id=2")).filter((item) => item.title === "Lock the yard");
    assert.deepEqual(
      (await series()).map((item) => [item.due_on, item.is_completed, item.last_completed_on]),
      [["2026-12-13", true, "2026-12-13"]],
    );
    // Re-opening the same day drops the hidden next task and the completion date.
    await call("PATCH", `/command-center/items/${procedure.id}`, { is_completed: false });
    assert.deepEqual(
      (await series()).map((item) => [item.due_on, item.is_completed, item.last_completed_on]),
      [["2026-12-13", false, null]],
    );
    await call("PATCH", `/command-center/items/${procedure.id}`, { is_completed: true });
    await service.request("PUT", "/__control/clock", { body: { now: "2026-12-14T17:00:00Z", frozen: true } });
    assert.deepEqual(
      (await series()).map((item) => [item.due_on, item.is_completed, item.last_completed_on]),
      [
        ["2026-12-13", true, "2026-12-13"],
        ["2026-12-14", false, "2026-12-13"],
      ],
    );
    // An edit of the schedule moves the open task's due date; its summary follows.
    const next = (await series())[1];
    const edited = (
      await call("PATCH", `/command-center/items/${next.id}`, {
        title: "Lock the yard",
        description: null,
        procedure_group: "weekly",
        recurrence_type: "weekly",
        recurrence_schedule: weeks([2]),
        recurrence_anchor_on: "2026-12-01",
      })
    ).json;
    assert.deepEqual(
      [edited.due_on, edited.recurrence_summary, edited.procedure_group],
      ["2026-12-16", "Every week on Wednesday", "weekly"],
    );
  });
});

describe("command-center growth for benchmarks", () => {
  it("spreads plain items over every workspace of the customer", async () => {
    const service = await startService();
    try {
      const token = await service.signIn(OWNER);
      const grown = await service.testRoute("POST", "/command-center/grow", { count: 300 });
      assert.equal(grown.status, 200);
      const items = (await service.request("GET", "/command-center/items?all_businesses=true", { token })).json.filter((item) =>
        item.title.startsWith("Benchmark item"),
      );
      assert.equal(items.length, 300);
      const businesses = (await service.request("GET", "/businesses", { token })).json.businesses
        .filter((business) => !business.is_personal)
        .map((business) => business.id);
      assert.deepEqual([...new Set(items.map((item) => item.business_id))].sort(), [...businesses, null].sort());
      assert.deepEqual([...new Set(items.map((item) => item.section))].sort(), ["inbox", "today", "triggers", "waiting"]);
    } finally {
      await service.close();
    }
  });
});

describe("command-center previews, series and order", () => {
  const service = useService({ now: NOW, frozen: true });
  let token;
  beforeEach(async () => (token = await service.signIn(OWNER)));
  const call = (method, path, payload) => service.request(method, path, { token, body: payload });
  const preview = (type, schedule, anchor) =>
    call("POST", "/command-center/recurrence/preview", {
      recurrence_type: type,
      recurrence_schedule: schedule,
      recurrence_anchor_on: anchor,
    });
  const section = async (query, id) =>
    (await call("GET", `/command-center/items?${query}`)).json.filter((item) => item.section === id);

  it("tells a schedule in words with its next dates from the anchor or from today", async () => {
    /** @type {[type: string, schedule: object, anchor: string, words: string, dates: string[]][]} */
    const cases = [
      // An anchor in the past counts from today (Sunday 13 December 2026).
      [
        "weekly",
        weeks([0, 2]),
        "2026-11-02",
        "Every week on Monday and Wednesday",
        ["2026-12-14", "2026-12-16", "2026-12-21", "2026-12-23", "2026-12-28"],
      ],
      [
        "biweekly",
        weeks([4], 2),
        "2026-12-14",
        "Every 2 weeks on Friday",
        ["2026-12-18", "2027-01-01", "2027-01-15", "2027-01-29", "2027-02-12"],
      ],
      [
        "monthly",
        months(31),
        "2027-01-15",
        "Every month on day 31",
        ["2027-01-31", "2027-02-28", "2027-03-31", "2027-04-30", "2027-05-31"],
      ],
      [
        "monthly",
        months(31, { missing_day_policy: "skip" }),
        "2027-01-15",
        "Every month on day 31 (skipped when missing)",
        ["2027-01-31", "2027-03-31", "2027-05-31", "2027-07-31", "2027-08-31"],
      ],
      [
        "yearly",
        years(2, 29, { missing_day_policy: "skip" }),
        "2027-01-01",
        "Every year on February 29 (skipped when missing)",
        ["2028-02-29", "2032-02-29", "2036-02-29", "2040-02-29", "2044-02-29"],
      ],
      [
        "yearly",
        years(2, 29),
        "2027-01-01",
        "Every year on February 29",
        ["2027-02-28", "2028-02-29", "2029-02-28", "2030-02-28", "2031-02-28"],
      ],
      [
        "custom",
        { ...months(null, { day_mode: "last_day" }), interval: 2 },
        "2026-12-20",
        "Every 2 months on the last day",
        ["2026-12-31", "2027-02-28", "2027-04-30", "2027-06-30", "2027-08-31"],
      ],
    ];
    for (const [type, schedule, anchor, words, dates] of cases) {
      const answer = await preview(type, schedule, anchor);
      assert.equal(answer.status, 200, answer.text);
      assert.deepEqual(answer.json, { preview: words, next_occurrence: dates[0], upcoming_occurrences: dates }, words);
    }
  });

  it("refuses an incomplete or invalid schedule with a detail", async () => {
    /** @type {[type: string, schedule: object, anchor: string, field: string][]} */
    const cases = [
      ["weekly", weeks([]), "2026-12-13", "weekdays"],
      ["monthly", months(null), "2026-12-13", "month_day"],
      ["yearly", years(null, 3), "2026-12-13", "month"],
      ["daily", { ...days(), interval: 150 }, "2026-12-13", "interval"],
      ["quarterly", months(1), "2026-12-13", "interval"],
      ["daily", days(), "", "recurrence_anchor_on"],
    ];
    for (const [type, schedule, anchor, field] of cases) {
      const answer = await preview(type, schedule, anchor);
      assert.equal(answer.status, 422, field);
      assert.ok(
        answer.json.detail.some((error) => error.loc.at(-1) === field),
        answer.text,
      );
    }
  });

  it("lists a series whose next task is hidden until due, and an edit of it moves that task's date", async () => {
    const items = await call("GET", "/command-center/items?business_id=2");
    assert.ok(!items.json.some((item) => item.title === "Service the air compressor"));
    const series = (await call("GET", "/command-center/recurring-series?business_id=2")).json;
    const compressor = series.find((entry) => entry.title === "Service the air compressor");
    assert.deepEqual(
      [compressor.due_on, compressor.recurrence_summary, compressor.last_completed_on],
      ["2027-01-02", "Every 30 days", "2026-12-03"],
    );
    assert.ok(series.every((entry) => entry.section === "recurring"));
    assert.ok(
      !(await call("GET", "/command-center/recurring-series?business_id=3")).json.some((entry) => entry.id === compressor.id),
    );
    const edited = await call("PATCH", `/command-center/recurring-series/${compressor.id}`, {
      title: " Service the compressor ",
      description: "  ",
      procedure_group: "weekly",
      recurrence_type: "weekly",
      recurrence_schedule: weeks([2]),
      recurrence_anchor_on: "2027-01-01",
    });
    assert.equal(edited.status, 200, edited.text);
    assert.deepEqual(
      [edited.json.title, edited.json.description, edited.json.due_on, edited.json.recurrence_summary],
      ["Service the compressor", null, "2027-01-06", "Every week on Wednesday"],
    );
    assert.equal(
      (
        await call("PATCH", `/command-center/recurring-series/${compressor.id}`, {
          title: "x",
          recurrence_type: "weekly",
          recurrence_schedule: weeks([]),
        })
      ).status,
      422,
    );
    assert.equal((await call("PATCH", "/command-center/recurring-series/99999", { title: "x" })).status, 404);
    assert.equal((await call("GET", "/command-center/recurring-series")).status, 422);
  });

  it("reorders a section only with exactly its ids, and moves an item with a clamped position, renumbering both sections", async () => {
    const inbox = await section("business_id=3", "inbox");
    assert.ok(inbox.length >= 36);
    const ids = inbox.map((item) => item.id);
    const reversed = [...ids].reverse();
    for (const wrong of [ids.slice(1), [...ids, ids[0]].slice(1).concat(ids[1]), [...ids.slice(1), 1]]) {
      assert.equal((await call("POST", "/command-center/sections/inbox/reorder?business_id=3", { item_ids: wrong })).status, 422);
    }
    assert.equal((await call("POST", "/command-center/sections/inbox/reorder?business_id=2", { item_ids: ids })).status, 422);
    assert.equal((await call("POST", "/command-center/sections/someday/reorder?business_id=3", { item_ids: ids })).status, 404);
    assert.equal(
      (await call("POST", "/command-center/sections/inbox/reorder?business_id=3", { item_ids: reversed })).status,
      200,
    );
    assert.deepEqual(
      (await section("business_id=3", "inbox")).map((item) => [item.id, item.position]),
      reversed.map((id, index) => [id, index]),
    );

    const moved = reversed[0];
    const focusBefore = await section("business_id=3", "today");
    const answer = await call("POST", `/command-center/items/${moved}/move`, { section: "today", position: 1 });
    assert.equal(answer.status, 200, answer.text);
    assert.deepEqual(
      (await section("business_id=3", "today")).map((item) => item.id),
      [focusBefore[0].id, moved, ...focusBefore.slice(1).map((item) => item.id)],
    );
    assert.deepEqual(
      (await section("business_id=3", "inbox")).map((item) => [item.id, item.position]),
      reversed.slice(1).map((id, index) => [id, index]),
    );
    // Beyond the end appends; into Operating Procedures the item waits for a schedule.
    await call("POST", `/command-center/items/${reversed[1]}/move`, { section: "recurring", position: 999 });
    const procedures = await section("business_id=3", "recurring");
    assert.deepEqual(
      [procedures.at(-1).id, procedures.at(-1).position, procedures.at(-1).recurrence_needs_repair],
      [reversed[1], procedures.length - 1, true],
    );
    assert.equal((await call("POST", `/command-center/items/${moved}/move`, { section: "later", position: 0 })).status, 422);
  });
});
