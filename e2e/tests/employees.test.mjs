// The owner adds an employee whose temporary password signs in once and is
// replaced; renames, changes a role, removes and restores access and grants an
// area that the employee's navigation then shows; an administrator who is not
// the owner sees only renaming and the direct-message switch; the add dialog
// asks before discarding typed input and keeps it after a refusal.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { submitSignInForm } from "../support/browser.mjs";
import { usePage } from "../support/pageFixture.mjs";
import { DEMO_MEMBER, DEMO_OWNER, injectFault } from "../support/service.mjs";
import { chooseOption, waitForOption } from "../support/windowedSelect.mjs";

const ADMIN = { email: "avery.admin@velmora.test", password: DEMO_OWNER.password };

describe("employees page in a browser", () => {
  // Each test starts from the seed with browsers of its own: a reset ends every session.
  const owner = usePage({ fresh: "context", signIn: DEMO_OWNER });

  const card = (page) => page.getByRole("article");
  const employeeChoice = (page) => page.getByRole("combobox", { name: "Employee" });

  async function openEmployees(page) {
    await page.goto("/app/employees");
    await page.getByRole("heading", { name: "Employees", level: 1 }).waitFor();
    await card(page).waitFor();
  }

  it("adds an employee whose temporary password signs in once and is replaced", async () => {
    const { page } = owner;
    await openEmployees(page);
    await page.getByRole("button", { name: "Add Employee" }).click();
    const add = page.getByRole("dialog");
    await add.getByLabel("Name").fill("Rosa Diaz");
    await add.getByLabel("Email").fill("rosa.diaz@velmora.test");
    await add.getByLabel("Primary business").selectOption({ label: "Summit Roofing Co." });
    await add.getByRole("checkbox", { name: "Canyon Remodeling" }).check();
    await add.getByRole("button", { name: "Create User" }).click();
    await add.getByText("Rosa Diaz can now sign in.").waitFor();
    const password = (await add.getByTestId("temporary-password").textContent()).trim();
    assert.ok(password.length >= 8);
    assert.equal(await add.getByLabel("Name").inputValue(), "");

    // Nothing typed since: the dialog closes at once and the password goes with it.
    await add.getByRole("button", { name: "Close" }).click();
    await add.waitFor({ state: "detached" });
    const kept = await page.evaluate(
      () => JSON.stringify({ ...localStorage }) + JSON.stringify({ ...sessionStorage }) + document.body.innerText,
    );
    assert.equal(kept.includes(password), false, "the password is neither stored nor shown any more");
    await waitForOption(page, "Employee", "Rosa Diaz — Employee");

    const other = await owner.openBrowser();
    await submitSignInForm(other.page, { email: "rosa.diaz@velmora.test", password });
    await other.page.waitForURL((url) => url.pathname === "/change-password");
    await other.page.getByLabel("Temporary password", { exact: true }).fill(password);
    await other.page.getByLabel("New password", { exact: true }).fill("Fresh-rafters-2026");
    await other.page.getByLabel("Confirm new password", { exact: true }).fill("Fresh-rafters-2026");
    await other.page.getByRole("button", { name: "Continue to VELMORA" }).click();
    await other.page.waitForURL((url) => url.pathname === "/login" && url.searchParams.get("passwordChanged") === "1");
    await submitSignInForm(other.page, { email: "rosa.diaz@velmora.test", password: "Fresh-rafters-2026" });
    await other.page.waitForURL((url) => url.pathname === "/app/time-clock");
  });

  it("renames, changes the role, removes and restores access, and grants an area the employee's navigation shows", async () => {
    const { page } = owner;
    await openEmployees(page);
    await chooseOption(page, "Employee", "Casey Crew — Employee");
    await card(page).getByRole("heading", { name: "Casey Crew" }).waitFor();

    await card(page).getByRole("button", { name: "Edit Name" }).click();
    const rename = page.getByRole("dialog", { name: "Edit Employee Name" });
    await rename.getByLabel("Employee Name").fill("  Casey Crewson ");
    await rename.getByRole("button", { name: "Save Name" }).click();
    await rename.waitFor({ state: "detached" });
    await card(page).getByRole("heading", { name: "Casey Crewson" }).waitFor();

    await card(page).getByRole("button", { name: "Edit Role" }).click();
    const role = page.getByRole("dialog", { name: "Edit Role" });
    const roleChoice = role.getByRole("combobox", { name: "Role" });
    await roleChoice.and(page.locator(":enabled")).waitFor();
    assert.equal(await roleChoice.inputValue(), "employee");
    await roleChoice.selectOption({ label: "Foreman" });
    await role.getByRole("button", { name: "Save Role" }).click();
    await role.waitFor({ state: "detached" });
    await card(page).getByText("Role: Foreman").waitFor();

    await card(page).getByRole("button", { name: "Remove Access" }).click();
    await card(page).getByRole("button", { name: "Restore Access" }).waitFor();
    // The chosen employee's entry follows the change.
    await employeeChoice(page).getByText("Casey Crewson — Foreman (Access removed)", { exact: true }).waitFor();
    await card(page).getByRole("button", { name: "Restore Access" }).click();
    await card(page).getByRole("button", { name: "Remove Access" }).waitFor();

    // The employee is signed in while the owner grants Leads; the menu follows within one refetch.
    const other = await owner.openBrowser(DEMO_MEMBER);
    await other.page.goto("/app/time-clock");
    const menu = other.page.getByRole("navigation", { name: "Main Menu" });
    await menu.getByRole("link", { name: "Time Clock" }).waitFor();
    assert.equal(await menu.getByRole("link", { name: "Leads" }).count(), 0);

    await card(page).getByText("Permissions", { exact: true }).click();
    await card(page).getByRole("checkbox", { name: "Leads" }).check();
    await card(page).getByRole("button", { name: "Save permissions" }).click();
    await card(page).getByText("Permissions saved. Changes apply to new requests immediately.").waitFor();
    assert.equal(await card(page).getByRole("checkbox", { name: "Leads" }).isChecked(), true);
    await menu.getByRole("link", { name: "Leads" }).waitFor({ timeout: 20_000 });
  });

  it("shows an administrator who is not the owner only renaming members and their direct-message switch", async () => {
    const other = await owner.openBrowser(ADMIN);
    const { page } = other;
    await openEmployees(page);
    assert.equal(await page.getByRole("button", { name: "Add Employee" }).count(), 0);
    assert.equal(
      await page.getByRole("region", { name: "Choose an employee" }).getByRole("link", { name: "Timesheet" }).count(),
      0,
    );
    await card(page).getByRole("button", { name: "Edit Name" }).waitFor();
    for (const name of ["Edit Role", "Remove Access", "Restore Access", "Delete Employee"]) {
      assert.equal(await card(page).getByRole("button", { name }).count(), 0, name);
    }
    await chooseOption(page, "Employee", "Casey Crew — Employee");
    await card(page).getByText("Permissions", { exact: true }).click();
    const newDm = card(page).getByRole("checkbox", { name: "New DM" });
    await newDm.check();
    await card(page).getByRole("button", { name: "Save permissions" }).click();
    await card(page).getByText("Permissions saved.").waitFor();
    assert.equal(await newDm.isChecked(), true);

    await chooseOption(page, "Employee", "Avery Admin — Admin");
    await card(page).getByRole("heading", { name: "Avery Admin" }).waitFor();
    assert.equal(await card(page).getByRole("button", { name: "Edit Name" }).count(), 0);
    await card(page).getByText("Permissions", { exact: true }).click();
    await card(page).getByText("Only the Owner can change an Admin’s permissions.").waitFor();
  });

  it("asks before discarding typed input, keeps it on no, and keeps it after a refused create", async () => {
    const { page } = owner;
    await openEmployees(page);
    await page.getByRole("button", { name: "Add Employee" }).click();
    const add = page.getByRole("dialog", { name: "Add Employee" });
    await add.getByLabel("Name").fill("Half Typed");
    await add.getByLabel("Email").fill("half.typed@velmora.test");
    await add.getByLabel("Primary business").selectOption({ label: "Canyon Remodeling" });
    await page.keyboard.press("Escape");
    const question = page.getByRole("dialog").filter({ hasText: "Discard unsaved employee details?" });
    await question.getByRole("button", { name: "Cancel" }).click();
    await question.waitFor({ state: "detached" });
    assert.equal(await add.getByLabel("Name").inputValue(), "Half Typed");

    await injectFault({
      path: "/auth/users",
      method: "POST",
      mode: "respond",
      status: 403,
      body: { detail: "Only the owner can change the workspace’s users." },
    });
    await add.getByRole("button", { name: "Create User" }).click();
    await add.getByRole("alert").filter({ hasText: "Only the owner can change the workspace’s users." }).waitFor();
    assert.equal(await add.getByLabel("Email").inputValue(), "half.typed@velmora.test");
    assert.equal((await add.getByLabel("Primary business").inputValue()) !== "", true);

    await add.getByRole("button", { name: "Close" }).click();
    await question.getByRole("button", { name: "Confirm" }).click();
    await add.waitFor({ state: "detached" });
  });
});
