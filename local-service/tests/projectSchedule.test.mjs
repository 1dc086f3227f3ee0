import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { generateSchedule } from "../src/routes/field-notes/scheduleTasks.mjs";
import { PROJECT_ITEMS } from "../src/store/seed/projects.mjs";

const OWNER = "demo@velmora.test";
const CREW = "crew@velmora.test";

const task = (id, fields = {}) => ({
  id,
  title: `T${id}`,
  estimated_hours: 8,
  predecessor_id: null,
  is_manually_constrained: false,
  manual_start: null,
  manual_finish: null,
  ...fields,
});
const WEEKDAYS = { work_days: [1, 2, 3, 4, 5], hours_per_workday: 8 };

describe("stand-in: schedule generation", () => {
  // 2026-12-04 is a Friday.
  const cases = [
    {
      name: "one crew fills each work day and skips the weekend",
      tasks: [task(1, { estimated_hours: 20 }), task(2, { estimated_hours: 6 })],
      want: {
        1: [
          "2026-12-04",
          "2026-12-08",
          [
            ["2026-12-04", 8],
            ["2026-12-07", 8],
            ["2026-12-08", 4],
          ],
        ],
        2: [
          "2026-12-08",
          "2026-12-09",
          [
            ["2026-12-08", 4],
            ["2026-12-09", 2],
          ],
        ],
      },
      finish: "2026-12-09",
      warnings: 0,
    },
    {
      name: "a task waits for a predecessor listed after it",
      tasks: [task(1, { predecessor_id: 2 }), task(2)],
      want: { 2: ["2026-12-04", "2026-12-04", [["2026-12-04", 8]]], 1: ["2026-12-07", "2026-12-07", [["2026-12-07", 8]]] },
      finish: "2026-12-07",
      warnings: 0,
    },
    {
      name: "a pinned task keeps its manual dates, even on a day off, and takes no crew hours",
      tasks: [task(1, { is_manually_constrained: true, manual_start: "2026-12-05", estimated_hours: 12 }), task(2)],
      want: {
        1: [
          "2026-12-05",
          "2026-12-07",
          [
            ["2026-12-05", 8],
            ["2026-12-07", 4],
          ],
        ],
        2: ["2026-12-04", "2026-12-04", [["2026-12-04", 8]]],
      },
      finish: "2026-12-07",
      warnings: 0,
    },
    {
      name: "a task without estimate and a predecessor loop are warned about",
      tasks: [task(1, { estimated_hours: null }), task(2, { predecessor_id: 3 }), task(3, { predecessor_id: 2 })],
      want: { 1: ["2026-12-04", "2026-12-04", []] },
      finish: "2026-12-07",
      warnings: 2,
    },
  ];
  for (const entry of cases) {
    it(entry.name, () => {
      const { results, estimatedFinish, warnings } = generateSchedule("2026-12-04", entry.tasks, WEEKDAYS);
      for (const [id, [start, finish, allocations]] of Object.entries(entry.want)) {
        const result = results.get(Number(id));
        assert.deepEqual(
          [
            result.scheduled_start,
            result.scheduled_finish,
            result.scheduled_workday_allocations.map((day) => [day.date, day.hours]),
          ],
          [start, finish, allocations],
          `task ${id}`,
        );
      }
      assert.equal(estimatedFinish, entry.finish);
      assert.equal(warnings.length, entry.warnings, warnings.join(" | "));
    });
  }

  it("falls back to Monday to Friday and 8 hours for unreadable business rules", () => {
    // Below a quarter hour a day, one task would take millions of work days.
    for (const hoursPerWorkday of [30, 0, 0.0001, -2, "8", null]) {
      const { results } = generateSchedule("2026-12-05", [task(1, { estimated_hours: 10 })], {
        work_days: [],
        hours_per_workday: hoursPerWorkday,
      });
      assert.deepEqual(
        results.get(1).scheduled_workday_allocations,
        [
          { date: "2026-12-07", hours: 8 },
          { date: "2026-12-08", hours: 2 },
        ],
        String(hoursPerWorkday),
      );
    }
  });

  it("schedules stored hours beyond 10,000 as one day without hours, with a warning", () => {
    for (const hours of [1e308, "1e308", 10_000.5, Infinity]) {
      const { results, warnings } = generateSchedule("2026-12-04", [task(1, { estimated_hours: hours }), task(2)], WEEKDAYS);
      assert.deepEqual(
        [results.get(1).scheduled_start, results.get(1).scheduled_finish, results.get(1).scheduled_workday_allocations],
        ["2026-12-04", "2026-12-04", []],
        String(hours),
      );
      assert.equal(results.get(2).scheduled_start, "2026-12-04");
      assert.deepEqual(warnings, ['"T1" has more than 10,000 estimated hours: it was scheduled as one day without hours.']);
    }
    const pinned = task(1, { estimated_hours: 1e308, is_manually_constrained: true, manual_start: "2026-12-09" });
    assert.deepEqual(generateSchedule("2026-12-04", [pinned], WEEKDAYS).results.get(1), {
      scheduled_start: "2026-12-09",
      scheduled_finish: "2026-12-09",
      scheduled_workday_allocations: [],
    });
    const longest = generateSchedule("2026-12-04", [task(1, { estimated_hours: 10_000 })], { hours_per_workday: 0.25 });
    assert.equal(longest.results.get(1).scheduled_workday_allocations.length, 40_000);
  });

  it("places a chain of 50,000 tasks, each waiting for the next in the list, last first", () => {
    const count = 50_000;
    const tasks = Array.from({ length: count }, (_, index) =>
      task(index + 1, { estimated_hours: 1, predecessor_id: index + 1 < count ? index + 2 : null }),
    );
    const { results, warnings } = generateSchedule("2026-12-04", tasks, WEEKDAYS);
    assert.deepEqual(warnings, []);
    assert.equal(results.get(count).scheduled_start, "2026-12-04");
    assert.ok(results.get(1).scheduled_start > results.get(2).scheduled_start);
  });
});

describe("stand-in: schedule and unlock routes", () => {
  const service = useService({ signIn: [OWNER, CREW] });
  const { tokens } = service;
  const call = (method, path, body, token = tokens[OWNER]) => service.request(method, path, { token, body });

  async function serviceProject() {
    const projects = (await call("GET", "/field-notes/projects")).json;
    return projects.find((project) => project.project_type === "service" && project.start_date);
  }

  it("generates a schedule from the saved start date and refuses without one", async () => {
    const project = await serviceProject();
    const answer = await call("POST", `/field-notes/projects/${project.id}/schedule`);
    assert.equal(answer.status, 200);
    assert.ok(Array.isArray(answer.json.warnings));
    const tasks = (await call("GET", "/field-notes")).json.filter(
      (item) => item.project_id === project.id && item.category === "project_tasks",
    );
    const estimated = tasks.filter((item) => Number(item.estimated_hours) > 0);
    assert.ok(estimated.every((item) => item.scheduled_start && item.scheduled_workday_allocations.length > 0));
    const finish = (await call("GET", "/field-notes/projects")).json.find((entry) => entry.id === project.id).estimated_finish;
    assert.equal(
      finish,
      tasks
        .map((item) => item.scheduled_finish)
        .sort()
        .at(-1),
    );

    await call("PATCH", `/field-notes/projects/${project.id}`, { start_date: null });
    const refused = await call("POST", `/field-notes/projects/${project.id}/schedule`);
    assert.equal(refused.status, 422);
    assert.equal((await call("POST", `/field-notes/projects/${project.id}/schedule`, undefined, tokens[CREW])).status, 403);
  });

  it("answers at once for a stored task of 1e308 hours: generated, moved, resized", async () => {
    const project = await serviceProject();
    const [huge, other] = (await call("GET", "/field-notes")).json.filter(
      (item) => item.project_id === project.id && item.category === "project_tasks",
    );
    // Written straight into the store: the item routes refuse such hours as input.
    Object.assign(service.store.table(PROJECT_ITEMS).get(huge.id), { estimated_hours: 1e308, predecessor_id: null });
    const generated = await call("POST", `/field-notes/projects/${project.id}/schedule`);
    assert.equal(generated.status, 200);
    assert.ok(
      generated.json.warnings.includes(
        `"${huge.title}" has more than 10,000 estimated hours: it was scheduled as one day without hours.`,
      ),
    );

    // A move lays the task by its allocations when its estimate is unusable; stored allocations of 1e308 hours are too.
    Object.assign(service.store.table(PROJECT_ITEMS).get(other.id), {
      estimated_hours: null,
      scheduled_workday_allocations: [{ date: "2026-12-04", hours: 1e308 }],
    });
    for (const id of [huge.id, other.id]) {
      const moved = await call("PATCH", `/field-notes/tasks/${id}/schedule`, {
        scheduled_start: "2027-01-04",
        confirm_downstream_shift: true,
      });
      assert.equal(moved.status, 200, moved.text);
      assert.deepEqual([moved.json.task.scheduled_start, moved.json.task.scheduled_workday_allocations], ["2027-01-04", []]);
    }
  });

  it("refuses a finish more than 100 years after the task's start", async () => {
    const project = await serviceProject();
    await call("POST", `/field-notes/projects/${project.id}/schedule`);
    const task = (await call("GET", "/field-notes")).json.find(
      (item) => item.project_id === project.id && item.category === "project_tasks" && item.scheduled_start,
    );
    Object.assign(service.store.table(PROJECT_ITEMS).get(task.id), { manual_start: null, manual_finish: null });
    const far = await call("PATCH", `/field-notes/tasks/${task.id}/schedule`, {
      scheduled_finish: "9999-12-31",
      confirm_downstream_shift: true,
    });
    assert.equal(far.status, 422);
    assert.equal(far.json.detail, "Project task finish must be within 100 years of its start.");
  });

  it("unlocks a pinned task only with the manual dates it has", async () => {
    const project = await serviceProject();
    const task = (await call("GET", "/field-notes")).json.find(
      (item) => item.project_id === project.id && item.category === "project_tasks",
    );
    await call("PATCH", `/field-notes/${task.id}`, {
      manual_start: "2026-12-21",
      manual_finish: null,
      scheduling_mode: "manual",
    });
    const stale = await call("PATCH", `/field-notes/tasks/${task.id}/unlock`, {
      expected_manual_start: "2026-12-20",
      expected_manual_finish: null,
    });
    assert.equal(stale.status, 409);
    assert.equal(
      (await call("PATCH", `/field-notes/tasks/${task.id}/unlock`, { expected_manual_start: "2026-12-21" })).status,
      422,
    );
    const done = await call("PATCH", `/field-notes/tasks/${task.id}/unlock`, {
      expected_manual_start: "2026-12-21",
      expected_manual_finish: null,
    });
    assert.equal(done.status, 200);
    assert.deepEqual([done.json.manual_start, done.json.is_manually_constrained], [null, false]);
  });
});
