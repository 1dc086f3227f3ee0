// The calendar range's project tasks, projects and lead follow-ups, and the
// crowded days and bulk growth the calendar page is measured against.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";

const OWNER = "demo@velmora.test";
const HARBOR = "owner@harborline.test";

describe("calendar range: tasks, projects and follow-ups", () => {
  const service = useService({ now: "2026-12-13T17:00:00Z", signIn: [OWNER, HARBOR] });
  const { tokens } = service;
  const range = async (start, end, email = OWNER) =>
    (await service.request("GET", `/calendar?start=${start}&end=${end}`, { token: tokens[email] })).json;

  it("lists scheduled tasks with their projects and every shape the grid must draw", async () => {
    const answer = await range("2026-11-22", "2027-01-09");
    const tasks = answer.project_tasks;
    assert.ok(tasks.length >= 8, `${tasks.length} tasks`);
    for (const task of tasks) {
      assert.ok(task.scheduled_start <= "2027-01-09" && task.scheduled_finish >= "2026-11-22");
      assert.ok(
        answer.projects.some((project) => project.id === task.project_id),
        `project of task ${task.id}`,
      );
      assert.match(task.display_color, /^#[0-9a-f]{6}$/);
      assert.ok(Array.isArray(task.scheduled_workday_allocations));
    }
    const has = (predicate, what) => assert.ok(tasks.some(predicate), what);
    has((task) => task.scheduled_workday_allocations.some((allocation) => allocation.hours === 0), "a zero-hour day");
    has((task) => task.manual_start !== null && task.manual_finish !== null, "a locked task");
    has((task) => task.manual_start === null && task.manual_finish !== null, "a manual finish only");
    has((task) => task.work_days.length === 0, "empty work days");
    has((task) => task.work_days.includes(6) && !task.work_days.includes(5), "an unusual week");
    has((task) => task.scheduled_workday_allocations.length === 0, "no allocations");
    const weekOf = (date) => Math.floor((Date.parse(`${date}T12:00:00Z`) / 86_400_000 + 4) / 7);
    has((task) => weekOf(task.scheduled_start) !== weekOf(task.scheduled_finish), "a task crossing week rows");
    assert.ok(answer.projects.every((project) => project.status !== "completed"));
    assert.ok(answer.recently_completed_projects.every((project) => project.status === "completed"));
  });

  it("lists the open follow-ups of the customer's own leads due in the range, in each member's leads colour", async () => {
    const answer = await range("2026-12-01", "2026-12-31");
    const followUps = answer.lead_follow_ups;
    assert.ok(followUps.length > 5);
    assert.ok(followUps.every((followUp) => followUp.due_on >= "2026-12-01" && followUp.due_on <= "2026-12-31"));
    assert.deepEqual(Object.keys(followUps[0]).sort(), ["business_id", "display_color", "due_on", "lead_id", "title"]);
    const leads = new Map((await service.request("GET", "/leads", { token: tokens[OWNER] })).json.map((lead) => [lead.id, lead]));
    for (const followUp of followUps) {
      const lead = leads.get(followUp.lead_id);
      assert.ok(lead && lead.archived_at === null && lead.next_follow_up_date === followUp.due_on, `lead ${followUp.lead_id}`);
    }
    assert.deepEqual([...new Set(followUps.map((followUp) => followUp.display_color))], ["#0f766e"]);
    const harbor = await range("2026-11-22", "2027-01-09", HARBOR);
    assert.equal(harbor.project_tasks.length, 0);
    assert.ok(harbor.lead_follow_ups.every((followUp) => !leads.has(followUp.lead_id) && followUp.display_color === "#d97706"));
  });

  it("seeds a crowded day and overlapping multi-day events", async () => {
    const answer = await range("2026-12-15", "2026-12-22");
    const singles = answer.calendar_events.filter(
      (event) => event.start_date === "2026-12-15" && event.end_date === "2026-12-15",
    );
    assert.ok(singles.length >= 6, `${singles.length} events on the crowded day`);
    const multi = answer.calendar_events.filter(
      (event) => event.end_date > event.start_date && event.start_date <= "2026-12-20" && event.end_date >= "2026-12-17",
    );
    assert.ok(multi.length >= 2);
  });
});
