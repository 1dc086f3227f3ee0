// A contractor plans in the command center: captures an item in every section
// of a business and of the personal workspace, edits one, completes and
// deletes with undo, looks at every workspace overall and grouped with folding
// kept across a reload, runs the daily close from its link and opens a lead
// from its follow-up. A refused capture keeps what was typed and says why.
import { afterEach, beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { injectFault, setServiceClock } from "../support/service.mjs";

// Sunday 13 December 2026, 10:00 in Denver.
const NOW = "2026-12-13T17:00:00Z";
const SECTIONS = ["Focus", "Waiting", "Triggers", "Operating Procedures", "Brain Dump"];

describe("command center page", () => {
  const browser = usePage({ now: NOW });
  let page;
  beforeEach(async () => {
    ({ page } = browser);
    await setServiceClock(NOW, { frozen: true });
    await page.clock.setFixedTime(new Date(NOW));
  });
  afterEach(() => assert.deepEqual(browser.pageErrors, []));

  async function openCommandCenter(path = "/app/command-center") {
    await browser.open(path);
    await page.getByRole("heading", { name: "Command Center", exact: true }).waitFor();
  }

  const section = (name, within = page) => within.getByRole("region", { name, exact: true });
  const card = (title, within = page) => within.getByRole("article", { name: title, exact: true });
  const workspace = () => page.getByRole("combobox", { name: "Workspace" });
  const undo = () => page.getByRole("status").getByRole("button", { name: "Undo" });

  async function capture(sectionName, title, details) {
    const form = page.getByRole("form", { name: `New ${sectionName} item` });
    await form.getByRole("textbox", { name: "Add item" }).fill(title);
    if (details) await form.getByRole("textbox", { name: "Details" }).fill(details);
    const created = page.waitForResponse(
      (response) => response.url().endsWith("/command-center/items") && response.request().method() === "POST",
    );
    await form.getByRole("button", { name: `Add ${sectionName} item` }).click();
    assert.equal((await created).status(), 201);
    await card(title, section(sectionName)).waitFor();
  }

  it("captures, edits, completes and deletes with undo in a business and the personal workspace; a refused capture keeps the text", async () => {
    await openCommandCenter();
    // The page opens on the personal workspace and chooses the primary business once the business list is in.
    await workspace().locator('option[value="2"]').waitFor({ state: "attached" });
    assert.equal(await workspace().inputValue(), "2");
    await card("Daily Close").waitFor();

    // A refused capture: the typed text comes back with the service's message.
    await injectFault({
      path: "/command-center/items",
      method: "POST",
      mode: "respond",
      status: 503,
      body: { detail: "The command center is read-only during maintenance." },
    });
    const focusForm = page.getByRole("form", { name: "New Focus item" });
    await focusForm.getByRole("textbox", { name: "Add item" }).fill("Order gutter guards");
    await focusForm.getByRole("textbox", { name: "Details" }).fill("Forty feet, brown");
    await focusForm.getByRole("button", { name: "Add Focus item" }).click();
    await page.getByRole("alert").filter({ hasText: "The command center is read-only during maintenance." }).waitFor();
    assert.equal(await focusForm.getByRole("textbox", { name: "Add item" }).inputValue(), "Order gutter guards");
    assert.equal(await focusForm.getByRole("textbox", { name: "Details" }).inputValue(), "Forty feet, brown");

    for (const name of SECTIONS) await capture(name, `Summit ${name} entry`, name === "Focus" ? "Line one\nline two" : undefined);
    assert.equal(await page.getByRole("alert").count(), 0);
    const procedure = card("Summit Operating Procedures entry", section("Operating Procedures"));
    await procedure.getByText("Every day", { exact: true }).waitFor();
    await procedure.getByText("Next due: Dec 13, 2026", { exact: true }).waitFor();
    await section("Operating Procedures")
      .getByRole("group", { name: "Daily" })
      .getByRole("article", { name: "Summit Operating Procedures entry" })
      .waitFor();
    // Brain Dump offers no completion.
    assert.equal(await card("Summit Brain Dump entry").getByRole("button", { name: "Mark complete" }).count(), 0);

    // Edit.
    const waiting = card("Summit Waiting entry");
    await waiting.getByRole("button", { name: "Edit item" }).click();
    const editor = page.getByRole("form", { name: "Edit item" });
    await editor.getByRole("textbox", { name: "Title" }).fill("Deposit from the Parkers");
    await editor.getByRole("textbox", { name: "Details" }).fill("Check\nor transfer");
    await editor.getByRole("button", { name: "Save item" }).click();
    await card("Deposit from the Parkers").getByText("Check\nor transfer").waitFor();

    // Complete and undo.
    const focus = card("Summit Focus entry");
    await focus.getByRole("button", { name: "Mark complete" }).click();
    await focus.getByRole("button", { name: "Mark incomplete" }).waitFor();
    await page.getByText("Task completed.").waitFor();
    await undo().click();
    await focus.getByRole("button", { name: "Mark complete" }).waitFor();

    // Delete and undo: the item comes back under a new id.
    const triggers = card("Summit Triggers entry");
    const firstId = await triggers.getAttribute("data-command-center-item-id");
    await triggers.getByRole("button", { name: "Delete item" }).click();
    await page.getByText("Task deleted.").waitFor();
    await triggers.waitFor({ state: "detached" });
    await undo().click();
    await card("Summit Triggers entry").waitFor();
    assert.notEqual(await card("Summit Triggers entry").getAttribute("data-command-center-item-id"), firstId);

    // The personal workspace.
    await workspace().selectOption({ label: "Personal" });
    await card("Plan the week").waitFor();
    for (const name of SECTIONS) await capture(name, `Personal ${name} entry`);
    assert.equal(await card("Summit Focus entry").count(), 0);
  });

  it("shows every workspace overall and grouped, completes there, and keeps folding across a reload", async () => {
    await openCommandCenter();
    await workspace().selectOption({ label: "All" });
    const views = page.getByRole("group", { name: "Command Center view" });
    assert.equal(await views.getByRole("button", { name: "Overall" }).getAttribute("aria-pressed"), "true");
    const overallFocus = section("Focus");
    await card("Renew truck registration", overallFocus).waitFor();
    await card("Finish the Lopez bathroom punch list", overallFocus).getByText("Canyon Remodeling").waitFor();
    assert.equal(await page.getByRole("button", { name: "Delete item" }).count(), 0);
    assert.equal(await page.getByRole("form", { name: "New Focus item" }).count(), 0);

    // Complete from the overall view.
    const punchList = card("Finish the Lopez bathroom punch list");
    await punchList.getByRole("button", { name: "Mark complete" }).click();
    await punchList.getByRole("button", { name: "Mark incomplete" }).waitFor();

    // Fold the overall Triggers block.
    await section("Triggers").getByRole("button", { expanded: true }).first().click();
    await card("When rain is forecast, tarp open roofs").waitFor({ state: "detached" });

    await views.getByRole("button", { name: "Grouped" }).click();
    const canyon = section("Canyon Remodeling");
    const personal = section("Personal");
    await card("Order materials for next week", canyon).waitFor();
    await card("Plan the week", personal).waitFor();
    // Fold Canyon's panel and the Weekly group of Summit's procedures.
    await canyon.getByRole("button", { expanded: true }).first().click();
    await card("Order materials for next week").waitFor({ state: "detached" });
    const summitProcedures = section("Operating Procedures", section("Summit Roofing Co."));
    await summitProcedures.getByRole("group", { name: "Weekly" }).getByRole("button").first().click();
    await card("Check truck fluids").waitFor({ state: "detached" });

    await page.reload();
    await page.getByRole("heading", { name: "Command Center", exact: true }).waitFor();
    // The chosen workspace does not outlive the visit; the view mode and folding do.
    // The page shows the personal workspace until the business list is in.
    await workspace().locator('option[value="2"]').waitFor({ state: "attached" });
    assert.equal(await workspace().inputValue(), "2");
    await workspace().selectOption({ label: "All" });
    assert.equal(await views.getByRole("button", { name: "Grouped" }).getAttribute("aria-pressed"), "true");
    await card("Plan the week", personal).waitFor();
    assert.equal(await canyon.getByRole("button", { expanded: false }).first().count(), 1);
    assert.equal(await card("Order materials for next week").count(), 0);
    assert.equal(await card("Check truck fluids").count(), 0);
    await card("Send monthly invoices").waitFor();
    assert.equal(await card("Friday site cleanup").count(), 0);
    await views.getByRole("button", { name: "Overall" }).click();
    await card("Renew truck registration").waitFor();
    assert.equal(await card("When rain is forecast, tarp open roofs").count(), 0);
  });

  it("opens the daily close from its link, unfolding the Daily group; a lead follow-up opens the lead", async () => {
    await page.addInitScript(() => {
      if (window.location.origin === "null") return;
      localStorage.setItem(
        "project-velmora-command-center-collapsed-sections",
        JSON.stringify(["workspace:2:recurring", "workspace:2:op:daily", "workspace:3:today"]),
      );
    });
    await openCommandCenter("/app/command-center?workflow=daily-close");
    const banner = page.getByRole("status").filter({ hasText: "Daily Close workflow:" });
    await banner.filter({ hasText: "Operating Procedures is open to the Daily group for Summit Roofing Co." }).waitFor();
    await card("Daily Close", section("Operating Procedures").getByRole("group", { name: "Daily" })).waitFor();
    assert.ok(!(await banner.textContent()).includes("No active Daily Close item"));

    await workspace().selectOption({ label: "Canyon Remodeling" });
    await banner.filter({ hasText: "for Canyon Remodeling. No active Daily Close item exists in this workspace yet." }).waitFor();
    await workspace().selectOption({ label: "All" });
    await banner.waitFor({ state: "detached" });

    await workspace().selectOption({ label: "Summit Roofing Co." });
    const lead = section("Focus").getByRole("article").filter({ hasText: "Follow up with" }).first();
    await lead.waitFor();
    assert.equal(await lead.getByRole("button", { name: "Mark complete" }).count(), 0);
    assert.equal(await lead.getByRole("button", { name: "Delete item" }).count(), 0);
    const href = await lead.getByRole("link", { name: "Edit item" }).getAttribute("href");
    assert.match(href, /^\/app\/leads\?leadId=\d+&edit=1$/);
    await lead.getByRole("link", { name: "Edit item" }).click();
    await page.waitForURL(/\/app\/leads\?/);
    await page.getByRole("heading", { name: "Leads", exact: true }).waitFor();
  });
});
