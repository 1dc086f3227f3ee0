// A contractor schedules and orders the command center: captures a weekly
// procedure on chosen weekdays with the service's preview, edits a series whose
// next task is hidden until due in the series manager, and drags cards within a
// section and into another with the mouse; a press without movement and a
// secondary button do nothing, and a refused reorder puts the order back.
import { afterEach, before, beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { DEMO_OWNER, SERVICE_URL, setServiceClock } from "../support/service.mjs";

// Sunday 13 December 2026, 10:00 in Denver.
const NOW = "2026-12-13T17:00:00Z";

describe("command center schedules and ordering", () => {
  // One reset for the file: the paths work in different workspaces (Summit Roofing, Canyon Remodeling).
  const browser = usePage({ reset: "suite", now: NOW, signIn: DEMO_OWNER });
  let page;
  before(() => setServiceClock(NOW, { frozen: true }));
  beforeEach(async () => {
    ({ page } = browser);
    await page.clock.setFixedTime(new Date(NOW));
    await page.goto("/app/command-center");
    await page.getByRole("heading", { name: "Command Center", exact: true }).waitFor();
  });
  afterEach(() => assert.deepEqual(browser.pageErrors, []));

  const section = (name) => page.getByRole("region", { name, exact: true });
  const card = (title, within = page) => within.getByRole("article", { name: title, exact: true });
  const titlesIn = (name) =>
    section(name)
      .getByRole("article")
      .evaluateAll((cards) => cards.map((entry) => entry.getAttribute("aria-label")));
  /** The reorder and move requests the service received, oldest first. */
  async function orderingRequests() {
    const log = await (await fetch(`${SERVICE_URL}/__control/requests`)).json();
    return log.filter((entry) => entry.method === "POST" && /\/(reorder|move)$/.test(entry.path));
  }
  /** Waits until a section's cards stand in this order. */
  function waitForOrder(sectionId, titles) {
    return page.waitForFunction(
      ([id, expected]) =>
        JSON.stringify(
          [...document.querySelectorAll(`[data-command-center-section="${id}"] article`)].map((entry) =>
            entry.getAttribute("aria-label"),
          ),
        ) === JSON.stringify(expected),
      [sectionId, titles],
    );
  }

  it("captures a weekly procedure on chosen weekdays with the service's preview, and edits a hidden series in the manager", async () => {
    await card("Daily Close").waitFor();
    const form = page.getByRole("form", { name: "New Operating Procedures item" });
    await form.getByRole("textbox", { name: "Add item" }).fill("Check the dump trailer");
    await form.getByRole("button", { name: "Schedule" }).click();
    await form.getByLabel("Start or anchor date").fill("2026-12-15");
    await form.getByRole("combobox", { name: "Frequency" }).selectOption({ label: "Weekly" });
    // The anchor day (a Tuesday) is ticked at first; Thursday is added, Tuesday taken off.
    assert.equal(await form.getByRole("checkbox", { name: "Tuesday" }).isChecked(), true);
    await form.getByRole("checkbox", { name: "Thursday" }).check();
    await form.getByRole("checkbox", { name: "Tuesday" }).uncheck();
    const preview = form.getByRole("status", { name: "Schedule preview" });
    await preview.getByText("Every week on Thursday", { exact: true }).waitFor();
    await preview.getByText("Next occurrence: Dec 17, 2026", { exact: true }).waitFor();
    await preview.getByText("Preview Upcoming Dates").click();
    assert.deepEqual(await preview.getByRole("listitem").allTextContents(), [
      "Dec 17, 2026",
      "Dec 24, 2026",
      "Dec 31, 2026",
      "Jan 7, 2027",
      "Jan 14, 2027",
    ]);

    await form.getByRole("checkbox", { name: "Thursday" }).uncheck();
    await preview.getByText("Complete the schedule to see valid upcoming dates.").waitFor();
    assert.equal(await form.getByRole("button", { name: "Add Operating Procedures item" }).isDisabled(), true);
    await form.getByRole("checkbox", { name: "Thursday" }).check();
    const created = page.waitForResponse(
      (response) => response.url().endsWith("/command-center/items") && response.request().method() === "POST",
    );
    await form.getByRole("button", { name: "Add Operating Procedures item" }).click();
    assert.equal((await created).status(), 201);
    const procedure = card("Check the dump trailer", section("Operating Procedures").getByRole("group", { name: "Weekly" }));
    await procedure.getByText("Next due: Dec 17, 2026", { exact: true }).waitFor();

    // The series manager lists a series whose next task is not in the lists yet.
    assert.equal(await card("Service the air compressor").count(), 0);
    await page.getByRole("button", { name: "Manage recurring series" }).click();
    const manager = page.getByRole("dialog", { name: "Manage recurring series" });
    const compressor = card("Service the air compressor", manager);
    await compressor.getByText("Next due: Jan 2, 2027", { exact: true }).waitFor();
    assert.equal(await compressor.getByRole("button", { name: "Drag to reorder" }).count(), 0);
    assert.equal(await compressor.getByRole("button", { name: /Mark|Delete item/ }).count(), 0);
    await page.keyboard.press("Escape");
    await compressor.getByRole("button", { name: "Edit item" }).click();
    const editor = compressor.getByRole("form", { name: "Edit item" });
    await editor.getByRole("textbox", { name: "Title" }).fill("Service the compressor");
    await editor.getByRole("button", { name: "Schedule" }).click();
    await editor.getByRole("spinbutton", { name: "Interval" }).fill("14");
    await editor.getByRole("status", { name: "Schedule preview" }).getByText("Every 14 days", { exact: true }).waitFor();
    const saved = page.waitForResponse(
      (response) => /\/command-center\/recurring-series\/\d+$/.test(response.url()) && response.request().method() === "PATCH",
    );
    await editor.getByRole("button", { name: "Save item" }).click();
    assert.equal((await saved).status(), 200);
    await card("Service the compressor", manager).getByText("Every 14 days", { exact: true }).waitFor();
    await manager.getByRole("button", { name: "Close recurring series manager" }).click();
    await manager.waitFor({ state: "detached" });
  });

  /** Drags the card's handle to the point `to` of the target locator, in steps, with the given button. */
  async function drag(title, target, { to = "top", button = "left", steps = 8 } = {}) {
    const handle = card(title).getByRole("button", { name: "Drag to reorder" });
    await handle.scrollIntoViewIfNeeded();
    const from = await handle.boundingBox();
    const box = await target.boundingBox();
    await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
    await page.mouse.down({ button });
    const y = to === "top" ? box.y + 4 : box.y + box.height - 4;
    await page.mouse.move(box.x + box.width / 2, y, { steps });
    return { drop: () => page.mouse.up({ button }) };
  }

  it("drags cards within a section and into another; a still press and a secondary button do nothing; a refused reorder goes back", async () => {
    await page.getByRole("combobox", { name: "Workspace" }).selectOption({ label: "Canyon Remodeling" });
    await card("Showroom idea 1").waitFor();
    const brainDump = await titlesIn("Brain Dump");
    assert.equal(brainDump.length, 37);

    // A press and release without movement, and a secondary-button drag, send nothing and start nothing.
    const still = card("Showroom idea 2").getByRole("button", { name: "Drag to reorder" });
    await still.scrollIntoViewIfNeeded();
    const box = await still.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2 + 3, box.y + box.height / 2 + 2);
    await page.mouse.up();
    const secondary = await drag("Showroom idea 2", card("Idea: before-and-after photo wall"), { button: "right" });
    assert.equal(await page.locator("[data-command-center-drag-preview]").count(), 0);
    await secondary.drop();
    await page.keyboard.press("Escape");

    // Within Brain Dump: "Showroom idea 2" goes before the first card, the list changing at once.
    const reordered = page.waitForResponse((response) => response.url().includes("/command-center/sections/inbox/reorder"));
    const within = await drag("Showroom idea 2", card("Idea: before-and-after photo wall"));
    await page.locator("[data-command-center-drag-preview]").getByText("Move to Brain Dump").waitFor();
    assert.equal(await section("Brain Dump").getAttribute("data-command-center-drop-target"), "true");
    await within.drop();
    assert.equal((await reordered).status(), 200);
    await waitForOrder("inbox", ["Showroom idea 2", ...brainDump.filter((title) => title !== "Showroom idea 2")]);
    assert.equal(await page.evaluate(() => [document.body.style.cursor, document.body.style.userSelect].join("|")), "|");
    const sent = await orderingRequests();
    assert.equal(sent.length, 1);
    assert.equal(sent[0].body.item_ids.length, 37);

    // Into another section: before Waiting's only card.
    const moved = page.waitForResponse((response) => /\/command-center\/items\/\d+\/move$/.test(response.url()));
    await page.evaluate(() => window.scrollTo(0, 0));
    const across = await drag("Finish the Lopez bathroom punch list", card("Cabinet delivery date from the shop"));
    await page.locator("[data-command-center-drag-preview]").getByText("Move to Waiting").waitFor();
    await across.drop();
    assert.equal((await moved).status(), 200);
    assert.deepEqual((await orderingRequests()).at(-1).body, { section: "waiting", position: 0 });
    await waitForOrder("waiting", ["Finish the Lopez bathroom punch list", "Cabinet delivery date from the shop"]);

    // A refused reorder shows at once, then puts the order back without a message.
    let refuse;
    const held = new Promise((resolve) => (refuse = resolve));
    await page.route("**/command-center/sections/waiting/reorder*", async (route) => {
      await held;
      await route.fulfill({ status: 422, contentType: "application/json", body: JSON.stringify({ detail: "Refused." }) });
    });
    const back = await drag("Cabinet delivery date from the shop", card("Finish the Lopez bathroom punch list"));
    await back.drop();
    await waitForOrder("waiting", ["Cabinet delivery date from the shop", "Finish the Lopez bathroom punch list"]);
    refuse();
    await waitForOrder("waiting", ["Finish the Lopez bathroom punch list", "Cabinet delivery date from the shop"]);
    assert.equal(await page.getByRole("alert").count(), 0);
    await page.unrouteAll({ behavior: "wait" });
  });
});
