// The road from an authorized project to a filled report: the owner puts a
// member on a project from the Employees page, an administrator builds a form
// from the end-of-day form and assigns it to that member for today's weekday,
// and the member finds the due report under Forms and fills it. A form edited
// elsewhere meanwhile is refused on save with the input kept; an assignment
// whose answer was lost, retried unchanged, makes one schedule.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { DEMO_OWNER, apiOk, apiSignIn, injectFault, receivedRequests } from "../support/service.mjs";
import { chooseOption, openChoice } from "../support/windowedSelect.mjs";

const ADMIN = { email: "avery.admin@velmora.test", password: DEMO_OWNER.password };
const FOREMAN = { email: "frankie.foreman@velmora.test", password: DEMO_OWNER.password };
const ZONE = "America/Denver";
const STALE = "This form was changed by someone else. Reload the form library and try again.";

describe("form assignments in a browser", () => {
  const browser = usePage();
  let ownerToken;
  let adminToken;
  let foremanId;
  let project;

  beforeEach(async () => {
    ownerToken = await apiSignIn(DEMO_OWNER);
    adminToken = await apiSignIn(ADMIN);
    const users = await apiOk("GET", "/auth/users", ownerToken);
    foremanId = users.find((user) => user.email === FOREMAN.email).id;
    // A new project of Summit Roofing: nobody is on it yet, and its name is found once.
    project = await apiOk("POST", "/field-notes/projects", ownerToken, {
      business_id: 2,
      name: "Ridgeview Garage Reroof",
      project_type: "contract",
    });
  });

  const pageAs = (account) => browser.openTab(account);

  async function openForms(page, query = "?businessId=2") {
    await page.goto(`/app/forms${query}`);
    await page.getByRole("heading", { name: "Forms", level: 1 }).waitFor();
  }

  async function putOnProject() {
    const list = await apiOk("GET", `/field-notes/projects/${project.id}/assignments`, ownerToken);
    const others = list.filter((entry) => entry.assigned).map((entry) => entry.auth_user_id);
    await apiOk("PUT", `/field-notes/projects/${project.id}/assignments`, ownerToken, { auth_user_ids: [...others, foremanId] });
  }

  it("authorizes a member, builds a form from the end-of-day form, assigns it for today and lets the member fill it", async () => {
    const owner = await pageAs(DEMO_OWNER);
    await owner.goto("/app/employees");
    await chooseOption(owner, "Employee", "Frankie Foreman — Foreman");
    const card = owner.getByRole("article");
    await card.getByRole("heading", { name: "Frankie Foreman" }).waitFor();
    await card.getByText("Authorized Projects").click();
    await card.getByRole("checkbox", { name: project.name, exact: true }).check();
    await card.getByRole("button", { name: "Save Projects" }).click();
    await card.getByText("Projects saved.").waitFor();
    assert.equal(await card.getByRole("checkbox", { name: project.name, exact: true }).isChecked(), true);

    const admin = await pageAs(ADMIN);
    await openForms(admin);
    await admin.getByRole("button", { name: "Form Builder" }).click();
    const frame = admin.getByRole("dialog");
    await frame.getByRole("button", { name: "Create Form" }).click();
    await frame.getByRole("heading", { name: "Build A Form" }).waitFor();
    await frame.getByRole("button", { name: "Start With End-Of-Day Report" }).click();
    await frame.getByRole("textbox", { name: "Form name" }).fill("Evening wrap-up");
    await frame.getByRole("button", { name: "Save Form" }).click();
    await frame.getByRole("heading", { name: "Form Builder" }).waitFor();
    await frame.getByText("Evening Wrap-Up", { exact: true }).waitFor();
    await frame.getByRole("button", { name: "Close" }).click();
    await frame.waitFor({ state: "detached" });

    await admin.getByRole("button", { name: "Assign Form" }).click();
    const assign = admin.getByRole("dialog", { name: "Assign Form" });
    await assign
      .getByRole("combobox", { name: "Assignment Form" })
      .locator("option", { hasText: "Evening Wrap-Up" })
      .waitFor({ state: "attached" });
    await assign.getByRole("combobox", { name: "Assignment Form" }).selectOption({ label: "Evening Wrap-Up" });
    // Escape closes the open project list only; the dialog stays.
    const projects = await openChoice(assign, "Assignment Project");
    await admin.keyboard.press("Escape");
    await projects.waitFor({ state: "detached" });
    assert.equal(await assign.isVisible(), true);
    await chooseOption(assign, "Assignment Project", project.name);
    const employee = assign.getByRole("combobox", { name: "Assignment Employee" });
    await employee.locator("option", { hasText: "Frankie Foreman" }).waitFor({ state: "attached" });
    await employee.selectOption({ label: "Frankie Foreman" });
    // Only today's weekday in the business's zone.
    const today = new Intl.DateTimeFormat("en-US", { timeZone: ZONE, weekday: "long" }).format(new Date());
    const days = assign.getByRole("group", { name: "Required Days" });
    await days.getByRole("checkbox", { name: today }).check();
    for (const day of ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"]) {
      if (day !== today) await days.getByRole("checkbox", { name: day }).uncheck();
    }
    await assign.getByRole("button", { name: "Assign Form" }).click();
    await admin.getByRole("status").getByText("Form assigned. Reports will repeat on the selected days.").waitFor();
    await assign.waitFor({ state: "detached" });

    const member = await pageAs(FOREMAN);
    await openForms(member, "");
    await member.getByRole("combobox", { name: "Workspace" }).selectOption({ label: "Summit Roofing Co." });
    await member
      .getByRole("button", { name: new RegExp(`^Evening Wrap-Up\\s*${project.name.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")}$`) })
      .click();
    await member.getByRole("heading", { name: "Evening Wrap-Up", level: 2 }).waitFor();
    const date = new Intl.DateTimeFormat("en-CA", { timeZone: ZONE, year: "numeric", month: "2-digit", day: "2-digit" }).format(
      new Date(),
    );
    await member.getByText(`Project: ${project.name} · Report Date: ${date}`).waitFor();
    await member.getByLabel("Work completed today").fill("Flashed the chimney");
    await member.getByLabel("Plan for the next workday").fill("Ridge vent");
    await member.getByRole("button", { name: "Save Draft" }).click();
    await member.getByRole("status").getByText("Draft saved.").waitFor();
  });

  it("refuses a form changed elsewhere since it was opened and keeps the builder's input", async () => {
    const admin = await pageAs(ADMIN);
    await openForms(admin, "?businessId=2&tab=templates");
    // The library opens at once; its title follows what it shows.
    const frame = admin.getByRole("dialog");
    await frame.getByRole("heading", { name: "Form Builder" }).waitFor();
    const row = frame.getByRole("listitem").filter({ hasText: "Site Safety Walk" });
    await row.getByRole("button", { name: "Edit" }).click();
    await frame.getByRole("heading", { name: "Edit Form" }).waitFor();
    await frame.getByRole("textbox", { name: "Form name" }).fill("Morning safety walk");
    await frame.getByRole("textbox", { name: "Field 1 label" }).fill("Gate locked and signed?");

    const stored = (await apiOk("GET", "/field-forms/templates?business_id=2", adminToken)).find(
      (template) => template.title === "Site safety walk",
    );
    await apiOk("PUT", `/field-forms/templates/${stored.id}`, adminToken, { ...stored, title: "Site walk (edited elsewhere)" });

    await frame.getByRole("button", { name: "Save Form" }).click();
    await frame.getByRole("alert").getByText(STALE).waitFor();
    assert.equal(await frame.getByRole("textbox", { name: "Form name" }).inputValue(), "Morning safety walk");
    assert.equal(await frame.getByRole("textbox", { name: "Field 1 label" }).inputValue(), "Gate locked and signed?");
    assert.equal(await frame.getByRole("button", { name: "Save Form" }).isEnabled(), true, "ready for another try");
  });

  it("makes one schedule when an assignment whose answer was lost is retried unchanged", async () => {
    await putOnProject();
    const admin = await pageAs(ADMIN);
    await openForms(admin);
    await admin.getByRole("button", { name: "Assign Form" }).click();
    const assign = admin.getByRole("dialog", { name: "Assign Form" });
    const form = assign.getByRole("combobox", { name: "Assignment Form" });
    await form.locator("option", { hasText: "Site Safety Walk" }).waitFor({ state: "attached" });
    await form.selectOption({ label: "Site Safety Walk" });
    await chooseOption(assign, "Assignment Project", project.name);
    const employee = assign.getByRole("combobox", { name: "Assignment Employee" });
    await employee.locator("option", { hasText: "Frankie Foreman" }).waitFor({ state: "attached" });
    await employee.selectOption({ label: "Frankie Foreman" });

    await injectFault({ path: "/field-forms/schedules", method: "POST", mode: "drop" });
    const button = assign.getByRole("button", { name: "Assign Form" });
    await button.click();
    await assign.getByRole("alert").getByText("Unable to connect to VELMORA. Check your connection and try again.").waitFor();
    await button.click();
    await admin.getByRole("status").getByText("Form assigned. Reports will repeat on the selected days.").waitFor();

    const posts = (await receivedRequests("/field-forms/schedules")).filter((request) => request.method === "POST");
    assert.equal(posts.length, 2);
    assert.equal(posts[0].body.request_key, posts[1].body.request_key, "one key through the retry");
    const schedules = await apiOk("GET", `/field-forms/schedules?business_id=2&project_id=${project.id}`, adminToken);
    assert.equal(
      schedules.filter((schedule) => schedule.assignee_id === foremanId && schedule.title === "Site safety walk").length,
      1,
    );
  });
});
