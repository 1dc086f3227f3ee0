// Scheduling, task locks and job sites as an owner, and the member's own view,
// tried as a new user would: set a start date and generate the schedule, pin a
// task by manual dates and unlock it, find, confirm and save a job-site address,
// change the radius and clear the location; as a member, switch business, follow
// a task link, record progress and find a completed project read-only.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { DEMO_OWNER, apiSignIn, apiOk as api } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";

// A member who works in two businesses (Summit Roofing and Canyon), assigned to projects in both.
const TWO_BUSINESS_MEMBER = { email: "frankie.foreman@velmora.test", password: DEMO_OWNER.password };

describe("project schedule, locks, job sites and the member view in a browser", () => {
  const browser = usePage({ apiSignIn: DEMO_OWNER });
  let page;
  let token;
  beforeEach(() => ({ page, apiToken: token } = browser));

  const open = (path, account) => browser.open(path, account);

  const tasksOf = async (projectId) =>
    (await api("GET", "/field-notes", token)).filter(
      (item) => item.project_id === projectId && item.category === "project_tasks",
    );

  /** @param {(project: Record<string, unknown>) => boolean} [test] */
  async function serviceProject(test = () => true) {
    const projects = await api("GET", "/field-notes/projects?business_id=2", token);
    return projects.find((project) => project.project_type === "service" && project.status !== "completed" && test(project));
  }

  it("sets a start date and generates the schedule, with and without warnings, then pins a task and unlocks it", async () => {
    const project = await serviceProject((entry) => entry.start_date === null);
    const tasks = await tasksOf(project.id);
    // Every task estimated: no warnings.
    for (const task of tasks)
      if (!(Number(task.estimated_hours) > 0)) await api("PATCH", `/field-notes/${task.id}`, token, { estimated_hours: 4 });
    await open(`/app/projects?projectId=${project.id}`);
    await page.getByRole("heading", { name: project.name, level: 2, exact: true }).waitFor();
    await page.getByRole("button", { name: "Schedule", exact: true }).click();
    const schedule = page.getByRole("region", { name: "Schedule" });
    assert.equal(await schedule.getByRole("button", { name: "Generate Schedule" }).isDisabled(), true);
    await schedule.getByLabel("Project Start").fill("2026-12-14");
    await schedule.getByRole("button", { name: "Save Start Date" }).click();
    await eventually(
      async () => (await api("GET", "/field-notes/projects", token)).find((entry) => entry.id === project.id).start_date,
      (date) => date === "2026-12-14",
    );
    await schedule.getByRole("button", { name: "Generate Schedule" }).click();
    await page.getByRole("status").filter({ hasText: "Schedule generated." }).waitFor();
    await schedule.getByText(/^Projected finish: /).waitFor();

    // One task without an estimate: the generation warns about it.
    await api("PATCH", `/field-notes/${tasks[0].id}`, token, { estimated_hours: null });
    await schedule.getByRole("button", { name: "Generate Schedule" }).click();
    await page
      .getByRole("status")
      .filter({ hasText: `"${tasks[0].title}" has no estimated hours` })
      .waitFor();

    // Pin the second task by a manual start date.
    const pinned = tasks[1];
    const row = page.locator(`[data-item-id="${pinned.id}"]`);
    await row.getByRole("button", { name: "Edit project item hours" }).click();
    await row.getByLabel("Manual start").fill("2026-12-19");
    await row.getByRole("button", { name: "Save project item" }).click();
    await eventually(
      async () => (await tasksOf(project.id)).find((task) => task.id === pinned.id),
      (task) => task.is_manually_constrained === true,
    );
    await schedule.getByRole("button", { name: "Generate Schedule" }).click();
    await eventually(
      async () => (await tasksOf(project.id)).find((task) => task.id === pinned.id).scheduled_start,
      (start) => start === "2026-12-19",
    );
    const lock = row.getByRole("button", { name: `Unlock project task ${pinned.title}` });
    await lock.waitFor();
    assert.equal((await tasksOf(project.id)).find((task) => task.id === pinned.id).scheduled_start, "2026-12-19");
    await lock.click();
    await page
      .getByRole("status")
      .filter({ hasText: "Task unlocked. It can move the next time the schedule is generated." })
      .waitFor();
    await row.getByRole("button", { name: /^Unlock project task/ }).waitFor({ state: "detached" });
    const unlocked = (await tasksOf(project.id)).find((task) => task.id === pinned.id);
    assert.deepEqual([unlocked.manual_start, unlocked.is_manually_constrained], [null, false]);
  });

  it("finds, confirms and saves a job-site address, changes the radius and clears the location", async () => {
    const project = await serviceProject();
    await open(`/app/projects?projectId=${project.id}`);
    await page.getByRole("heading", { name: project.name, level: 2, exact: true }).waitFor();
    await page.getByRole("button", { name: "Setup", exact: true }).click();
    const site = page.getByRole("region", { name: "Job site" });
    const address = site.getByRole("textbox", { name: "Street address" });
    await address.fill("1420 Larimer St");
    assert.equal(await site.getByRole("button", { name: "Save job site" }).isDisabled(), true);
    await site.getByRole("button", { name: "Find address" }).click();
    const match = site.getByRole("radio").first();
    const matched = (await match.locator("xpath=..").textContent()).trim();
    await match.check();
    await site.getByRole("button", { name: "Save job site" }).click();
    await site.getByRole("status").filter({ hasText: "Job site saved." }).waitFor();
    await site.getByText(matched, { exact: true }).first().waitFor();
    const stored = async () =>
      (await api("GET", "/timekeeping/projects?include_ineligible=true", token)).find((entry) => entry.id === project.id);
    assert.equal((await stored()).address, matched);

    const radius = site.getByRole("spinbutton", { name: "Radius (feet)" });
    await radius.fill("250");
    await site.getByRole("button", { name: "Save job site" }).click();
    await site.getByText("250-foot radius").waitFor();
    assert.equal((await stored()).address, matched);
    assert.ok(Math.abs((await stored()).radius_meters - 76.2) < 1e-9);

    await site.getByRole("checkbox", { name: /^Clear job-site location\./ }).check();
    await site.getByRole("button", { name: "Save job site" }).click();
    await site.getByText("No job site set").waitFor();
    assert.equal(await address.inputValue(), "");
    assert.deepEqual([(await stored()).address, (await stored()).latitude], [null, null]);
  });

  it("lets a member switch business, follow a task link, record progress, and read a completed project", async () => {
    const memberToken = await apiSignIn(TWO_BUSINESS_MEMBER);
    const mine = await api("GET", "/field-notes/projects", memberToken);
    const items = await api("GET", "/field-notes", memberToken);
    const other = mine.find((project) => project.business_id === 3 && project.status !== "completed");
    const task = items.find((item) => item.project_id === other.id && item.category === "project_tasks");
    const completed = mine.find((project) => project.business_id === 2 && project.status === "completed");

    await open("/app/projects", TWO_BUSINESS_MEMBER);
    const business = page.getByRole("combobox", { name: "Projects business" });
    await business.waitFor();
    assert.equal(await business.inputValue(), "2");
    await page.getByRole("combobox", { name: "Project", exact: true }).click();
    await page
      .getByRole("listbox", { name: "Project", exact: true })
      .getByRole("option", { name: completed.name, exact: true })
      .click();
    await page.getByText("This project is complete. Task details are read-only.").first().waitFor();
    assert.equal(await page.getByRole("button", { name: /^Save task / }).count(), 0);

    await business.selectOption("3");
    await page.getByRole("heading", { name: mine.find((project) => project.business_id === 3).name, level: 2 }).waitFor();

    await page.goto(`/app/projects?projectId=${other.id}&taskId=${task.id}`);
    await page.getByRole("heading", { name: other.name, level: 2 }).waitFor();
    await eventually(
      () => page.evaluate(() => document.activeElement?.id),
      (id) => id === `project-task-${task.id}`,
    );
    const card = page.locator(`#project-task-${task.id}`);
    await card.getByRole("combobox", { name: `Status for ${task.title}` }).selectOption("in_progress");
    await card.getByRole("status").filter({ hasText: "Task updated." }).waitFor();
    await card.getByRole("spinbutton", { name: `Actual hours for ${task.title}` }).fill("3.75");
    await card.getByRole("textbox", { name: `Task notes for ${task.title}` }).fill("Framing done on the north wall");
    await card.getByRole("button", { name: `Save task ${task.title}` }).click();
    await eventually(
      async () => (await api("GET", "/field-notes", token)).find((item) => item.id === task.id),
      (saved) =>
        saved.task_status === "in_progress" &&
        Number(saved.actual_hours) === 3.75 &&
        saved.notes === "Framing done on the north wall",
    );
    assert.equal(await card.getByRole("button", { name: `Save task ${task.title}` }).isDisabled(), true);
  });
});
