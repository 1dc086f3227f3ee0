// Moving one task's start or finish by hand: the moved task is pinned, its
// dependants are pushed after it only once the client confirms.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { planTaskMove } from "../src/routes/field-notes/taskMoves.mjs";

const OWNER = "demo@velmora.test";
const CREW = "crew@velmora.test";

const WEEKDAYS = { work_days: [1, 2, 3, 4, 5], hours_per_workday: 8 };
// 2026-12-14 is a Monday.
const chain = () => [
  {
    id: 1,
    title: "A",
    predecessor_id: null,
    estimated_hours: 12,
    scheduled_start: "2026-12-14",
    scheduled_finish: "2026-12-15",
    manual_start: null,
    manual_finish: null,
  },
  {
    id: 2,
    title: "B",
    predecessor_id: 1,
    estimated_hours: 10,
    scheduled_start: "2026-12-16",
    scheduled_finish: "2026-12-17",
    manual_start: null,
    manual_finish: null,
  },
  {
    id: 3,
    title: "C",
    predecessor_id: 2,
    estimated_hours: 6,
    scheduled_start: "2026-12-18",
    scheduled_finish: "2026-12-18",
    manual_start: null,
    manual_finish: null,
  },
  {
    id: 4,
    title: "D",
    predecessor_id: null,
    estimated_hours: 4,
    scheduled_start: "2026-12-14",
    scheduled_finish: "2026-12-14",
    manual_start: null,
    manual_finish: null,
  },
];
const summary = (plan) =>
  Object.fromEntries([...plan].map(([id, fields]) => [id, [fields.scheduled_start, fields.scheduled_finish]]));

describe("stand-in: planning a task move", () => {
  const cases = [
    {
      name: "a move that keeps clear of the dependant moves the task alone",
      id: 1,
      change: { scheduled_start: "2026-12-11" },
      want: { 1: ["2026-12-11", "2026-12-14"] },
    },
    {
      name: "a later start pushes the chain, each after its predecessor, over the weekend",
      id: 1,
      change: { scheduled_start: "2026-12-16" },
      want: { 1: ["2026-12-16", "2026-12-17"], 2: ["2026-12-18", "2026-12-21"], 3: ["2026-12-22", "2026-12-22"] },
    },
    {
      name: "a start on a day off stays on that day",
      id: 4,
      change: { scheduled_start: "2026-12-19" },
      want: { 4: ["2026-12-19", "2026-12-19"] },
    },
    {
      name: "a longer finish pushes only the dependants it reaches",
      id: 2,
      change: { scheduled_finish: "2026-12-18" },
      want: { 2: ["2026-12-16", "2026-12-18"], 3: ["2026-12-21", "2026-12-21"] },
    },
  ];
  for (const entry of cases) {
    it(entry.name, () => {
      const tasks = chain();
      const plan = planTaskMove(
        tasks.find((task) => task.id === entry.id),
        entry.change,
        tasks,
        WEEKDAYS,
      );
      assert.deepEqual(summary(plan), entry.want);
    });
  }

  it("pins the moved task and spreads a resized task's hours over its work days", () => {
    const tasks = chain();
    const moved = planTaskMove(tasks[0], { scheduled_start: "2026-12-21" }, tasks, WEEKDAYS).get(1);
    assert.deepEqual([moved.manual_start, moved.manual_finish, moved.is_manually_constrained], ["2026-12-21", null, true]);
    const resized = planTaskMove(tasks[2], { scheduled_finish: "2026-12-22" }, tasks, WEEKDAYS).get(3);
    assert.deepEqual([resized.manual_start, resized.manual_finish], ["2026-12-18", "2026-12-22"]);
    assert.deepEqual(
      resized.scheduled_workday_allocations.map((day) => [day.date, day.hours]),
      [
        ["2026-12-18", 2],
        ["2026-12-21", 2],
        ["2026-12-22", 2],
      ],
    );
  });

  it("leaves a pinned dependant where it is", () => {
    const tasks = chain();
    tasks[1].manual_start = "2026-12-16";
    assert.deepEqual(summary(planTaskMove(tasks[0], { scheduled_start: "2026-12-16" }, tasks, WEEKDAYS)), {
      1: ["2026-12-16", "2026-12-17"],
    });
  });
});

describe("stand-in: the task schedule route", () => {
  const service = useService({ now: "2026-12-13T17:00:00Z", signIn: [OWNER, CREW] });
  const { tokens } = service;
  const call = (method, path, body, token = tokens[OWNER]) => service.request(method, path, { token, body });
  /** The seeded chain's project tasks in the calendar range, by title. */
  const tasksOf = async () => {
    const projects = (await call("GET", "/field-notes/projects")).json;
    const project = projects.find((entry) => entry.name === "Oak Ave Bathroom" && entry.business_id === 2);
    const range = (await call("GET", "/calendar?start=2026-12-13&end=2027-01-09")).json;
    return new Map(range.project_tasks.filter((task) => task.project_id === project.id).map((task) => [task.title, task]));
  };

  it("asks before dependants shift, then moves the chain once confirmed", async () => {
    const before = await tasksOf();
    const first = before.get("Rough plumbing");
    assert.deepEqual([first.scheduled_start, before.get("Rough electrical").scheduled_start], ["2026-12-14", "2026-12-16"]);

    const refused = await call("PATCH", `/field-notes/tasks/${first.id}/schedule`, {
      scheduled_start: "2026-12-16",
      confirm_downstream_shift: false,
    });
    assert.equal(refused.status, 409);
    assert.match(refused.json.detail, /Confirm the downstream/);
    assert.match(refused.json.detail, /"Rough electrical", "Prime and paint"/);
    assert.equal((await tasksOf()).get("Rough plumbing").scheduled_start, "2026-12-14", "nothing moved");

    const done = await call("PATCH", `/field-notes/tasks/${first.id}/schedule`, {
      scheduled_start: "2026-12-16",
      confirm_downstream_shift: true,
    });
    assert.equal(done.status, 200);
    const after = await tasksOf();
    assert.deepEqual(
      ["Rough plumbing", "Rough electrical", "Prime and paint"].map((title) => [
        after.get(title).scheduled_start,
        after.get(title).scheduled_finish,
      ]),
      [
        ["2026-12-16", "2026-12-17"],
        ["2026-12-18", "2026-12-21"],
        ["2026-12-22", "2026-12-22"],
      ],
    );
    assert.equal(after.get("Rough plumbing").manual_start, "2026-12-16");

    const again = await call("PATCH", `/field-notes/tasks/${first.id}/schedule`, { scheduled_start: "2026-12-21" });
    assert.equal(again.status, 409, "a pinned task is unlocked first");
    await call("PATCH", `/field-notes/tasks/${first.id}/unlock`, {
      expected_manual_start: "2026-12-16",
      expected_manual_finish: null,
    });
    assert.equal(
      (
        await call("PATCH", `/field-notes/tasks/${first.id}/schedule`, {
          scheduled_start: "2026-12-15",
          confirm_downstream_shift: false,
        })
      ).status,
      200,
    );
  });

  it("refuses what cannot be a schedule change", async () => {
    const last = (await tasksOf()).get("Prime and paint");
    const refusals = [
      [{ scheduled_finish: "2026-12-17" }, tokens[OWNER], 422, "Project task finish cannot be before its start."],
      [{}, tokens[OWNER], 422, "Send either scheduled_start or scheduled_finish."],
      [
        { scheduled_start: "2026-12-21", scheduled_finish: "2026-12-22" },
        tokens[OWNER],
        422,
        "Send either scheduled_start or scheduled_finish.",
      ],
      [{ scheduled_start: "2026-12-21" }, tokens[CREW], 403, "Only an owner or administrator can change projects."],
    ];
    for (const [body, token, status, detail] of refusals) {
      const answer = await call("PATCH", `/field-notes/tasks/${last.id}/schedule`, body, token);
      assert.deepEqual([answer.status, answer.json.detail], [status, detail], JSON.stringify(body));
    }
    const resized = await call("PATCH", `/field-notes/tasks/${last.id}/schedule`, { scheduled_finish: "2026-12-21" });
    assert.equal(resized.status, 200, "no dependant: no question");
    assert.deepEqual([resized.json.task.scheduled_finish, resized.json.task.manual_finish], ["2026-12-21", "2026-12-21"]);
  });
});
