// An owner works inside an opened project as a new user would: adds, edits,
// completes and deletes items with undo, chooses a task's predecessor among
// hundreds of tasks, reorders items and sections, and customises the sections;
// the order and the open sections survive a reload.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { API_BASE_URL, DEMO_OWNER, clearFaults, injectFault, apiOk as api } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";
import { chooseOption, openChoice } from "../support/windowedSelect.mjs";

describe("project sections and items in a browser", () => {
  const browser = usePage({ apiSignIn: DEMO_OWNER });
  let page;
  let token;
  let projects;
  beforeEach(async () => {
    ({ page, apiToken: token } = browser);
    projects = await api("GET", "/field-notes/projects", token);
  });

  async function open(project) {
    await browser.open(`/app/projects?projectId=${project.id}`);
    await page.getByRole("heading", { name: project.name, level: 2, exact: true }).waitFor();
  }

  const row = (title) => page.locator("[data-item-id]", { hasText: title }).first();
  const itemsOf = async (projectId, category) =>
    (await api("GET", "/field-notes", token)).filter((item) => item.project_id === projectId && item.category === category);
  const undo = () => page.getByRole("button", { name: "Undo", exact: true }).last().click();

  it("adds, edits, completes and deletes items with undo; a failed save keeps what was typed", async () => {
    const project = projects.find((entry) => entry.business_id === 2 && entry.project_type === "service");
    await open(project);

    await page.getByRole("button", { name: "Add Task" }).click();
    await page.getByRole("textbox", { name: "Project item title" }).fill("Install vanity");
    await page.getByRole("spinbutton", { name: "Estimated Hours" }).fill("3.5");
    await page.getByRole("button", { name: "Add", exact: true }).click();
    await row("Install vanity").waitFor();
    assert.equal(
      await page.getByRole("textbox", { name: "Project item title" }).inputValue(),
      "",
      "the form stays open, emptied",
    );
    await page.getByRole("button", { name: "Cancel", exact: true }).click();
    assert.match(await row("Install vanity").innerText(), /Est: 3\.5 hrs/);

    await page.getByRole("button", { name: "Expand section: Materials" }).click();
    await page.getByRole("button", { name: "Add Material" }).click();
    await page.getByRole("textbox", { name: "Project item title" }).fill("Grout, charcoal");
    await page.getByRole("button", { name: "Add", exact: true }).click();
    await row("Grout, charcoal").waitFor();

    // Edit: the status, predecessor and hours go to the service.
    const tasks = await itemsOf(project.id, "project_tasks");
    const vanity = tasks.find((item) => item.title === "Install vanity");
    const before = tasks.find((item) => tasks.filter((other) => other.title === item.title).length === 1);
    const vanityRow = page.locator(`[data-item-id="${vanity.id}"]`);
    await vanityRow.getByRole("button", { name: "Edit project item hours" }).click();
    await vanityRow.getByRole("spinbutton", { name: "Actual Hours" }).fill("4");
    await vanityRow.getByRole("combobox", { name: "Status" }).selectOption("in_progress");
    await chooseOption(vanityRow, "Predecessor", before.title);
    await vanityRow.getByRole("button", { name: "Save project item" }).click();
    await eventually(
      async () => (await itemsOf(project.id, "project_tasks")).find((item) => item.title === "Install vanity"),
      (item) => item?.task_status === "in_progress" && Number(item.actual_hours) === 4 && item.predecessor_id === before.id,
    );

    // A failed save shows the service's message with the typed values back in the form.
    await injectFault({
      path: `/field-notes/${vanity.id}`,
      method: "PATCH",
      mode: "respond",
      status: 409,
      body: { detail: "Someone else changed this item." },
    });
    await vanityRow.getByRole("button", { name: "Edit project item hours" }).click();
    await vanityRow.getByRole("textbox", { name: "Project item title" }).fill("Install double vanity");
    await vanityRow.getByRole("button", { name: "Save project item" }).click();
    await vanityRow.getByText("Someone else changed this item.").waitFor();
    assert.equal(await vanityRow.getByRole("textbox", { name: "Project item title" }).inputValue(), "Install double vanity");
    await clearFaults();
    await vanityRow.getByRole("button", { name: "Cancel project item edit" }).click();

    // Complete, then undo.
    await row("Install vanity").getByRole("button", { name: "Mark complete" }).click();
    await row("Install vanity").getByRole("button", { name: "Mark incomplete" }).waitFor();
    await undo();
    await row("Install vanity").getByRole("button", { name: "Mark complete" }).waitFor();

    // Delete, then undo: it comes back as a new record.
    await row("Grout, charcoal").getByRole("button", { name: "Delete project item" }).click();
    await eventually(
      async () => row("Grout, charcoal").count(),
      (count) => count === 0,
    );
    await undo();
    await row("Grout, charcoal").waitFor();
  });

  it("deletes an item of an earlier version's group without a project, and undo brings it back", async () => {
    await browser.open("/app/projects");
    await page.getByRole("button", { name: "Open project Shop Notes (old)" }).first().click();
    await page.getByRole("heading", { name: "Shop Notes (old)", level: 2, exact: true }).waitFor();
    await row("Sharpen blades").getByRole("button", { name: "Delete project item" }).click();
    await eventually(
      async () => row("Sharpen blades").count(),
      (count) => count === 0,
    );
    await undo();
    await row("Sharpen blades").waitFor();
    const back = (await api("GET", "/field-notes", token)).filter((item) => item.title === "Sharpen blades");
    assert.ok(back.every((item) => item.project_id === null && item.project_name === "Shop Notes (old)"));
    assert.deepEqual(browser.pageErrors, []);
  });

  it("chooses a task's predecessor among hundreds of tasks, the list drawing only those in view", async () => {
    const project = projects.find((entry) => entry.business_id === 2 && entry.project_type === "service");
    const loaded = await fetch(`${API_BASE_URL}/__test__/projects/${project.id}/section-load`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ category: "project_tasks", items: 300 }),
    });
    assert.ok(loaded.ok, `section-load answered ${loaded.status}`);
    const tasks = await itemsOf(project.id, "project_tasks");
    const [task, last] = [tasks[0], tasks.at(-1)];
    await open(project);
    const taskRow = page.locator(`[data-item-id="${task.id}"]`);
    await taskRow.getByRole("button", { name: "Edit project item hours" }).click();
    const list = await openChoice(taskRow, "Predecessor");
    await list.getByRole("option", { name: "No predecessor", exact: true }).waitFor();
    assert.ok((await list.getByRole("option").count()) < 60, "only the options in view are drawn");
    // The open list lies over the rows below its task; the choice must still take the click.
    await chooseOption(taskRow, "Predecessor", last.title);
    await taskRow.getByRole("button", { name: "Save project item" }).click();
    await eventually(
      async () => (await itemsOf(project.id, "project_tasks")).find((item) => item.id === task.id),
      (saved) => saved.predecessor_id === last.id,
    );
    assert.deepEqual(browser.pageErrors, []);
  });

  it("adds a timeline item to a contract project", async () => {
    const project = projects.find((entry) => entry.project_type === "contract");
    await open(project);
    await page.getByRole("button", { name: "Add Timeline Item" }).click();
    await page.getByRole("textbox", { name: "Timeline item title" }).fill("Final walkthrough");
    const add = page.getByRole("button", { name: "Add", exact: true });
    assert.ok(await add.isDisabled(), "a timeline item needs its date");
    await page.getByLabel("Timeline date").fill("2027-01-15");
    await page.getByLabel("Optional timeline time").fill("09:30");
    await add.click();
    await row("Final walkthrough").waitFor();
    assert.match(await row("Final walkthrough").innerText(), / at 09:30/);
  });

  it("drags an item with the mouse and moves a section with the keys; both and the open sections survive a reload", async () => {
    const project = projects.find((entry) => entry.business_id === 2 && entry.project_type === "service");
    await open(project);
    await page.getByRole("button", { name: "Expand section: Materials" }).click();
    const before = (await itemsOf(project.id, "materials")).map((item) => item.id);
    const firstHandle = page.locator(`[data-item-id="${before[0]}"]`).getByRole("button", { name: /^Drag to reorder / });
    const third = page.locator(`[data-item-id="${before[2]}"]`);
    const from = await firstHandle.boundingBox();
    const to = await third.boundingBox();
    await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
    await page.mouse.down();
    await page.mouse.move(from.x + from.width / 2, to.y + to.height * 0.75, { steps: 8 });
    await page.mouse.up();
    await eventually(
      async () => (await itemsOf(project.id, "materials")).map((item) => item.id),
      (ids) => ids[0] === before[1] && ids.indexOf(before[0]) >= 2,
    );

    await page.getByRole("button", { name: "Drag section: Tasks" }).focus();
    await page.keyboard.press("ArrowDown");
    await eventually(
      async () => (await api("GET", "/field-notes/sections", token)).filter((entry) => entry.project_id === project.id),
      (sections) => sections.some((entry) => entry.category === "project_tasks" && entry.position > 0),
    );

    await page.reload();
    await page.getByRole("button", { name: "Collapse section: Materials" }).waitFor();
    const materialIds = new Set(before.map(String));
    const shown = await page
      .locator("[data-item-id]")
      .evaluateAll((rows) => rows.map((entry) => entry.getAttribute("data-item-id")));
    const stored = (await itemsOf(project.id, "materials")).map((item) => item.id);
    assert.deepEqual(shown.filter((id) => materialIds.has(id)).map(Number), stored);
    const headings = await page
      .getByRole("button", { name: /^Drag section: / })
      .evaluateAll((buttons) => buttons.map((button) => button.getAttribute("aria-label")));
    assert.ok(headings.indexOf("Drag section: Tasks") > 0, `tasks moved down: ${headings}`);
  });

  it("hides, renames, adds and deletes sections, and refuses a delete whose count changed", async () => {
    const project = projects.find((entry) => entry.business_id === 2 && entry.project_type === "service");
    await open(project);
    await page.getByRole("button", { name: "Setup", exact: true }).click();
    const setup = page.getByRole("group", { name: "Section customization" });

    await setup.getByRole("checkbox", { name: "Equipment" }).click();
    await eventually(
      async () => page.getByRole("button", { name: "Expand section: Equipment" }).count(),
      (count) => count === 0,
    );

    await setup.getByRole("button", { name: "Edit Name: Materials" }).click();
    await page.getByRole("textbox", { name: "Section Name" }).fill("Supplies");
    await page.getByRole("button", { name: "Save Section" }).click();
    // The renamed built-in section gets its record, and opens like any section made here.
    await page.getByRole("button", { name: "Collapse section: Supplies" }).waitFor();

    await setup.getByRole("button", { name: "Add Section" }).click();
    await page.getByRole("textbox", { name: "Section Name" }).fill("Inspections");
    await page.getByRole("button", { name: "Save Section" }).click();
    await page.getByRole("button", { name: "Collapse section: Inspections" }).waitFor();

    // Someone adds an item meanwhile: the dialog's count no longer holds.
    const sections = await api("GET", "/field-notes/sections", token);
    const inspections = sections.find((entry) => entry.project_id === project.id && entry.title === "Inspections");
    await setup.getByRole("button", { name: "Delete Section: Inspections" }).click();
    await page.getByText("This will permanently delete this section and its 0 items.").waitFor();
    await api("POST", "/field-notes", token, {
      business_id: project.business_id,
      project_id: project.id,
      project_name: project.name,
      category: inspections.category,
      title: "Rough-in",
    });
    await page.getByRole("button", { name: "Delete Section", exact: true }).click();
    await page.getByText("This section now holds 1 item. Review them before deleting the section.").waitFor();
    await page.getByRole("button", { name: "Cancel", exact: true }).click();

    await page.reload();
    await page.getByRole("button", { name: "Setup", exact: true }).click();
    await setup.getByRole("button", { name: "Delete Section: Inspections" }).click();
    await page.getByText("This will permanently delete this section and its 1 item.").waitFor();
    await page.getByRole("button", { name: "Delete Section", exact: true }).click();
    await eventually(
      async () => page.getByRole("button", { name: "Collapse section: Inspections" }).count(),
      (count) => count === 0,
    );
  });
});
