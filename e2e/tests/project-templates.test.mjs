// A new owner keeps a template library as a user would: creates a template,
// adds, edits and deletes a task and brings it back with Undo, duplicates,
// archives and undoes it, restores, declines then confirms a permanent
// deletion, creates a project and finds it on Projects, and copies tasks with
// clipboard permission. A crew member without the area is kept out.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { API_BASE_URL, DEMO_MEMBER, DEMO_OWNER } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";

async function api(path, token) {
  const response = await fetch(`${API_BASE_URL}${path}`, { headers: { Authorization: `Bearer ${token}` } });
  return response.json();
}

describe("project templates page in a browser", () => {
  const browser = usePage({ permissions: ["clipboard-read", "clipboard-write"], apiSignIn: DEMO_OWNER });
  let page;
  let token;
  beforeEach(() => ({ page, apiToken: token } = browser));

  const open = (path, account) => browser.open(path, account);

  const library = () => page.getByRole("region", { name: "Template Library" });
  const entry = (name) => library().getByRole("button", { name: new RegExp(`^${name}`) });
  const editorName = () => page.getByRole("form", { name: "Template editor" }).getByRole("textbox", { name: "Template name" });
  const templates = async (query = "?business_id=2&include_archived=true") => api(`/project-templates${query}`, token);
  const named = async (name) => (await templates()).find((template) => template.name === name);
  const taskTitles = async (name) =>
    (await named(name))?.sections.flatMap((section) => section.tasks.map((task) => task.title)) ?? [];

  it("runs a template through its life and makes a project from it", async () => {
    await open("/app/project-templates");
    await page.getByRole("heading", { name: "Project Templates", level: 1 }).waitFor();
    assert.equal(await page.getByRole("combobox", { name: "Workspace" }).inputValue(), "2", "opens on the primary business");
    await entry("Deck Build").waitFor();

    const create = page.getByRole("form", { name: "Create Template" });
    await create.getByRole("textbox", { name: "Template name" }).fill("  Porch Repair ");
    await create.getByRole("textbox", { name: "Description" }).fill("Front porch boards");
    await create.getByRole("button", { name: "Add Template" }).click();
    await eventually(
      () => editorName().inputValue(),
      (value) => value === "Porch Repair",
      { message: "the new template is current" },
    );

    const addTask = page.getByRole("form", { name: "Add template task" });
    await addTask.getByRole("textbox", { name: "Task, material, or equipment" }).fill("Replace boards");
    await addTask.getByRole("spinbutton", { name: "Est. hours" }).fill("6.5");
    await addTask.getByRole("checkbox", { name: "Checked" }).check();
    await addTask.getByRole("button", { name: "Add template task" }).click();
    const tasks = page.getByRole("region", { name: "Tasks", exact: true });
    await tasks.getByText("Est: 6.5 hrs · Default checked").waitFor();
    await addTask.getByRole("textbox", { name: "Task, material, or equipment" }).fill("Sand and seal");
    await addTask.getByRole("button", { name: "Add template task" }).click();
    await tasks.getByText("Sand and seal").waitFor();

    await page.getByRole("button", { name: "Edit Sand and seal" }).click();
    const edit = page.getByRole("form", { name: "Edit Sand and seal" });
    await edit.getByRole("textbox", { name: "Title" }).fill("Sand and stain");
    await edit.getByRole("spinbutton", { name: "Est. hours" }).fill("0.75");
    await edit.getByRole("button", { name: "Save task" }).click();
    await tasks.getByText("Est: 0.75 hrs").waitFor();

    await page.getByRole("button", { name: "Delete Replace boards" }).click();
    await page.getByText("Template task deleted.").waitFor();
    await eventually(
      () => taskTitles("Porch Repair"),
      (titles) => titles.join() === "Sand and stain",
      { message: "the task deleted" },
    );
    await page.getByRole("button", { name: "Undo" }).click();
    await eventually(
      () => taskTitles("Porch Repair"),
      (titles) => titles.join() === "Replace boards,Sand and stain",
      { message: "the task back in its place" },
    );
    await tasks.getByText("Replace boards").waitFor();

    // Copy for AI takes every task when none is selected, ticked where checked by default.
    await page.getByRole("button", { name: "Copy", exact: true }).click();
    await page.getByRole("button", { name: "Copy for AI" }).click();
    await eventually(
      () => page.evaluate(() => navigator.clipboard.readText()),
      (text) => text === "Project Template: Porch Repair\n\n☑ Replace boards\n☐ Sand and stain",
      { message: "the AI checklist on the clipboard" },
    );
    await page.getByRole("button", { name: "Selection Mode" }).click();
    await page.getByRole("checkbox", { name: "Select Sand and stain" }).check();
    await page.getByRole("button", { name: "Copy", exact: true }).click();
    await page.getByRole("button", { name: "Copy Selected" }).click();
    await eventually(
      () => page.evaluate(() => navigator.clipboard.readText()),
      (text) => text === "Porch Repair\n\nSand and stain (0.75 hrs)",
      {
        message: "the selected tasks on the clipboard",
      },
    );

    await page.getByRole("textbox", { name: "New project name" }).fill("Oak Porch");
    await page.getByRole("button", { name: "Create Project" }).click();
    await eventually(
      () => page.getByRole("textbox", { name: "New project name" }).inputValue(),
      (value) => value === "",
      { message: "the field emptied" },
    );

    await page.getByRole("button", { name: "Duplicate" }).click();
    await eventually(
      () => editorName().inputValue(),
      (value) => value === "Porch Repair (Copy)",
      { message: "the copy is current" },
    );
    await page.getByRole("button", { name: "Archive" }).click();
    await page.getByText("Template archived.").waitFor();
    await entry("Porch Repair \\(Copy\\)").waitFor({ state: "detached" });
    await page.getByRole("button", { name: "Undo" }).click();
    await entry("Porch Repair \\(Copy\\)").waitFor();

    await entry("Porch Repair \\(Copy\\)").click();
    await page.getByRole("button", { name: "Archive" }).click();
    await page.getByRole("checkbox", { name: "Archived" }).check();
    await page.getByText("Archived templates are read-only until restored.").waitFor();
    await entry("Porch Repair \\(Copy\\)").click();
    await page.getByRole("button", { name: "Restore" }).click();
    await eventually(
      () => page.getByRole("checkbox", { name: "Archived" }).isChecked(),
      (on) => on === false,
      { message: "the switch turned off" },
    );
    await eventually(
      () => editorName().inputValue(),
      (value) => value === "Porch Repair (Copy)",
      { message: "the restored template is current" },
    );

    await page.getByRole("button", { name: "Archive" }).click();
    await page.getByRole("checkbox", { name: "Archived" }).check();
    await entry("Porch Repair \\(Copy\\)").click();
    const questions = [];
    page.once("dialog", (dialog) => (questions.push(dialog.message()), dialog.dismiss()));
    await page.getByRole("button", { name: "Delete" }).click();
    await eventually(
      async () => questions.length,
      (count) => count === 1,
      { message: "the question" },
    );
    assert.equal(questions[0], 'Permanently delete "Porch Repair (Copy)"? This cannot be undone.');
    assert.ok(await named("Porch Repair (Copy)"), "declining keeps the template");
    page.once("dialog", (dialog) => dialog.accept());
    await page.getByRole("button", { name: "Delete" }).click();
    await eventually(
      () => named("Porch Repair (Copy)"),
      (template) => template === undefined,
      { message: "the template deleted" },
    );
    await entry("Old Siding Package").waitFor();

    await page.getByRole("navigation", { name: "Main Menu" }).getByRole("link", { name: "Projects" }).click();
    await page.getByRole("button", { name: "Open project Oak Porch" }).waitFor();
    const project = (await api("/field-notes/projects?business_id=2", token)).find((entry) => entry.name === "Oak Porch");
    const items = (await api("/field-notes?business_id=2", token)).filter((item) => item.project_id === project.id);
    assert.deepEqual(items.map((item) => item.title).sort(), ["Replace boards", "Sand and stain"]);
  });

  it("keeps a crew member without the templates area out", async () => {
    await open("/app/project-templates", DEMO_MEMBER);
    await page.getByText("Your Owner has not granted access to this area.").waitFor();
    assert.equal(await page.getByRole("heading", { name: "Project Templates", level: 1 }).count(), 0);
  });
});
