// An owner runs projects as a new user would: switches workspace, opens
// projects by card, selector and link, creates, renames, retypes, assigns
// subcontractors, archives, restores and deletes; a member's forced write is refused.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { API_BASE_URL, DEMO_MEMBER, DEMO_OWNER, receivedRequests, apiGet, setProviderConnected } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";
import { chooseOption, openChoice } from "../support/windowedSelect.mjs";

const api = async (path, token) => (await apiGet(path, token)).json();

describe("projects page in a browser", () => {
  const browser = usePage({ apiSignIn: DEMO_OWNER });
  let page;
  let token;
  let projects;
  beforeEach(async () => {
    ({ page, apiToken: token } = browser);
    projects = await api("/field-notes/projects?include_archived=true", token);
  });

  async function open(path = "/app/projects", account = DEMO_OWNER) {
    await browser.open(path, account);
    await page.getByRole("heading", { name: "Projects", level: 1 }).waitFor();
  }

  const query = () => new URL(page.url()).search;
  const card = (name) => page.getByRole("button", { name: `Open project ${name}`, exact: true });
  const projectHeading = (name) => page.getByRole("heading", { name, level: 2, exact: true });
  const first = (test) => projects.find(test);

  it("switches workspace and opens projects by card, selector and link", async () => {
    const summitProject = first((project) => project.business_id === 2 && !project.archived_at);
    const summitNames = new Set(projects.filter((project) => project.business_id === 2).map((project) => project.name));
    const canyonProject = first((project) => project.business_id === 3 && !project.archived_at && !summitNames.has(project.name));
    const archived = first((project) => project.business_id === 3 && project.archived_at);
    await open();
    await card(summitProject.name).waitFor();
    assert.equal(await card(canyonProject.name).count(), 0);

    await page.getByRole("combobox", { name: "Workspace" }).selectOption({ label: "Canyon Remodeling" });
    await card(canyonProject.name).click();
    await projectHeading(canyonProject.name).waitFor();
    assert.equal(query(), `?projectId=${canyonProject.id}`);

    await page.getByRole("button", { name: "All Projects" }).click();
    await card(canyonProject.name).waitFor();
    await page.getByRole("combobox", { name: "Project selector" }).click();
    const summitChoices = page
      .getByRole("listbox", { name: "Project selector" })
      .getByRole("group", { name: "Summit Roofing Co." });
    await summitChoices.getByRole("option", { name: summitProject.name, exact: true }).click();
    await projectHeading(summitProject.name).waitFor();
    assert.equal(await page.getByRole("combobox", { name: "Workspace" }).inputValue(), "2");
    await page.getByRole("button", { name: "All Projects" }).click();
    await card(canyonProject.name).waitFor();
    assert.equal(await page.getByRole("combobox", { name: "Workspace" }).inputValue(), "3");

    await page.goto(`/app/projects?projectId=${archived.id}`);
    await projectHeading(archived.name).waitFor();
    await page.getByText("Archived Projects is read-only. Restore a project before adding new items.").waitFor();
    assert.ok(await page.getByRole("button", { name: "New Project" }).isDisabled());

    await page.goto("/app/projects?projectId=987654&photos=1");
    await card(summitProject.name).waitFor();
    await eventually(
      async () => query(),
      (search) => search === "?photos=1",
      { message: "the stale project id dropped" },
    );
  });

  it("creates projects blank and from a template, renames with undo and changes the type", async () => {
    await open();
    await page.getByRole("button", { name: "New Project" }).click();
    await page.getByRole("textbox", { name: "Project name" }).fill("Garage Slab");
    await page.getByRole("combobox", { name: "Project type" }).selectOption("contract");
    await page.getByRole("button", { name: "Create Project" }).click();
    await projectHeading("Garage Slab").waitFor();
    const created = (await api("/field-notes/projects?business_id=2", token)).find((project) => project.name === "Garage Slab");
    assert.equal(created.project_type, "contract");
    assert.equal(query(), `?projectId=${created.id}`);

    await page.getByRole("button", { name: "Summary" }).click();
    await page.getByText("No upcoming deadlines • 0 Open Items").waitFor();
    await page.getByRole("button", { name: "Setup" }).click();
    await page.getByRole("combobox", { name: "Project type" }).selectOption("service");
    await page.getByRole("button", { name: "Subcontractors" }).waitFor();
    await eventually(
      async () => (await api("/field-notes/projects?business_id=2", token)).find((p) => p.id === created.id).project_type,
      (type) => type === "service",
    );

    await page.getByRole("button", { name: "Edit project name" }).click();
    await page.getByRole("textbox", { name: "Project name" }).fill("Garage Slab East");
    await page.getByRole("button", { name: "Save project name" }).click();
    await projectHeading("Garage Slab East").waitFor();
    await page.getByText("Project renamed.").waitFor();
    await page.getByRole("button", { name: "Undo" }).click();
    await projectHeading("Garage Slab").waitFor();

    await page.getByRole("button", { name: "New Project" }).click();
    await page.getByRole("textbox", { name: "Project name" }).fill("Elm Reroof");
    await page.getByRole("radio", { name: "Use Template" }).check();
    await chooseOption(page, "Template", "Summit Roofing Co. Standard Reroof");
    await page.getByRole("button", { name: "Create Project" }).click();
    await projectHeading("Elm Reroof").waitFor();
    const fromTemplate = (await api("/field-notes/projects?business_id=2", token)).find(
      (project) => project.name === "Elm Reroof",
    );
    const items = (await api("/field-notes?business_id=2", token)).filter((item) => item.project_id === fromTemplate.id);
    assert.ok(items.some((item) => item.title === "Tear off shingles"));
    await page.getByRole("button", { name: "Summary" }).click();
    await page.getByText(/0% Complete • \d+ hrs Remaining/).waitFor();

    await page.getByRole("button", { name: "Manage Project" }).click();
    page.once("dialog", async (dialog) => {
      assert.equal(dialog.type(), "prompt");
      assert.equal(dialog.message(), "Template name");
      assert.equal(dialog.defaultValue(), "Elm Reroof Template");
      await dialog.accept("  Elm Standard  ");
    });
    await page.getByRole("button", { name: "Save as Template" }).click();
    await eventually(
      async () => (await api("/project-templates?business_id=2", token)).map((template) => template.name),
      (names) => names.includes("Elm Standard"),
      { message: "the saved template" },
    );
  });

  it("assigns and removes a subcontractor", async () => {
    const project = first((entry) => entry.business_id === 2 && !entry.archived_at && entry.project_type === "service");
    await open(`/app/projects?projectId=${project.id}`);
    await page.getByRole("button", { name: "Subcontractors" }).click();
    // The list draws only the options in view: read it a screenful at a time, top to bottom.
    const list = await openChoice(page, "Assign subcontractor");
    await list.getByRole("option").nth(1).waitFor();
    const offered = new Set();
    for (;;) {
      for (const name of await list.getByRole("option").allTextContents()) offered.add(name.trim());
      const atEnd = await list.evaluate((element) => {
        if (element.scrollTop + element.clientHeight >= element.scrollHeight - 1) return true;
        element.scrollTop += element.clientHeight;
        return false;
      });
      if (atEnd) break;
      // The list draws the newly scrolled rows on its next frame.
      await page.waitForTimeout(50);
    }
    await page.getByRole("combobox", { name: "Assign subcontractor" }).press("Escape");
    await list.waitFor({ state: "detached" });
    assert.ok(offered.has("Top Coat Painters"));
    assert.ok(!offered.has("Retired Roofers LLC"), "archived subcontractors are not offered");
    assert.ok(![...offered].some((name) => name.includes("of Canyon")), "other businesses' subcontractors are not offered");
    await chooseOption(page, "Assign subcontractor", "Top Coat Painters");
    await page.getByRole("button", { name: "Add", exact: true }).click();
    const remove = page.getByRole("button", { name: `Remove Top Coat Painters from ${project.name}` });
    await remove.waitFor();
    assert.ok(
      (await api(`/subcontractors/project/${project.id}`, token)).some((entry) => entry.company_name === "Top Coat Painters"),
    );
    await remove.click();
    await remove.waitFor({ state: "detached" });
    assert.ok(
      !(await api(`/subcontractors/project/${project.id}`, token)).some((entry) => entry.company_name === "Top Coat Painters"),
    );
  });

  it("archives, restores and deletes projects, and refuses blocked ones and calendar-linked ones without calendar access", async () => {
    const active = projects.filter((entry) => entry.business_id === 2 && !entry.archived_at);
    const linked = active.find((entry) => entry.calendar_sync_state);
    const target = active.find((entry) => entry !== linked && entry.id !== active[4].id);
    await open(`/app/projects?projectId=${target.id}`);

    const manage = async () => {
      const button = page.getByRole("button", { name: "Manage Project" });
      if ((await button.getAttribute("aria-expanded")) !== "true") await button.click();
    };
    await manage();
    await page.getByRole("button", { name: "Archive", exact: true }).click();
    await page.getByRole("alertdialog", { name: `Archive ${target.name}?` }).waitFor();
    await page.getByRole("button", { name: "Archive Project" }).click();
    await eventually(
      async () => query(),
      (search) => search !== `?projectId=${target.id}`,
      { message: "the next project opened" },
    );

    await page.goto(`/app/projects?projectId=${target.id}`);
    await projectHeading(target.name).waitFor();
    await manage();
    await page.getByRole("button", { name: "Restore", exact: true }).click();
    await page.getByRole("button", { name: "Restore Project" }).click();
    await eventually(
      async () => page.getByText("Archived Projects is read-only.", { exact: false }).count(),
      (count) => count === 0,
    );
    await projectHeading(target.name).waitFor();

    await manage();
    await page.getByRole("button", { name: "Permanently Delete" }).click();
    const dialog = page.getByRole("alertdialog", { name: `Permanently delete ${target.name}?` });
    await dialog.getByText(/Deleted: \d+ project items?, \d+ sections?, and \d+ subcontractor assignments?\./).waitFor();
    await dialog.getByRole("button", { name: "Permanently Delete" }).click();
    await dialog.waitFor({ state: "detached" });
    assert.ok(!(await api("/field-notes/projects?include_archived=true", token)).some((entry) => entry.id === target.id));

    const blocked = active[4];
    await page.goto(`/app/projects?projectId=${blocked.id}`);
    await projectHeading(blocked.name).waitFor();
    await manage();
    await page.getByRole("button", { name: "Permanently Delete" }).click();
    const blockedDialog = page.getByRole("alertdialog", { name: `Permanently delete ${blocked.name}?` });
    await blockedDialog
      .getByRole("alert")
      .getByText("This project has invoices with recorded payments. Archive it instead.")
      .waitFor();
    assert.ok(await blockedDialog.getByRole("button", { name: "Permanently Delete" }).isDisabled());
    await blockedDialog.getByRole("button", { name: "Cancel" }).click();

    // Without a connected calendar provider (the demo owner's Microsoft account goes too) the linked events
    // cannot be removed, so nothing is archived.
    await setProviderConnected("google", false);
    await setProviderConnected("microsoft", false);
    await page.goto(`/app/projects?projectId=${linked.id}`);
    await projectHeading(linked.name).waitFor();
    await manage();
    await page.getByRole("button", { name: "Archive", exact: true }).click();
    await page.getByRole("button", { name: "Archive Project" }).click();
    await page
      .getByText("Calendar Synchronization access is required to remove linked events before deleting this project.")
      .waitFor();
    assert.deepEqual(
      await receivedRequests(`/field-notes/projects/${linked.id}`).then((log) =>
        log.filter((entry) => entry.method === "DELETE"),
      ),
      [],
    );
  });

  it("shows a member the member view and refuses the member's forced project write", async () => {
    const project = first((entry) => entry.business_id === 2);
    await open("/app/projects", DEMO_MEMBER);
    await page.getByRole("combobox", { name: "Projects business" }).waitFor();
    const answer = await page.evaluate(
      async ({ base, id }) => {
        const response = await fetch(`${base}/field-notes/projects/${id}`, {
          method: "PATCH",
          headers: {
            "Content-Type": "application/json",
            Authorization: `Bearer ${sessionStorage.getItem("project-velmora-token")}`,
          },
          body: JSON.stringify({ name: "Taken over" }),
        });
        return { status: response.status, body: await response.json() };
      },
      { base: API_BASE_URL, id: project.id },
    );
    assert.equal(answer.status, 403);
    assert.equal(answer.body.detail, "Only an owner or administrator can change projects.");
    assert.equal(
      (await api("/field-notes/projects?include_archived=true", token)).find((entry) => entry.id === project.id).name,
      project.name,
    );
  });
});
