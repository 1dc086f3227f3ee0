// The Overview in a browser, against the stand-in: choosing, resetting and
// dragging widget cards, a refused save, hidden navigation items, the member
// redirect, the first-run choice, and the card placement at every width.
import { before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { submitSignInForm } from "../support/browser.mjs";
import { usePage } from "../support/pageFixture.mjs";
import { DASHBOARD_WIDGET_IDS } from "../../local-service/src/routes/dashboard/dashboardSettings.mjs";
import { DEMO_MEMBER, DEMO_OWNER, apiOk, injectFault } from "../support/service.mjs";

const FIRST_RUN_OWNER = { email: "owner@freshstart.test", password: DEMO_OWNER.password };
const ALL_TITLES = [
  "Projects",
  "Equipment",
  "Subcontractors",
  "Calendar",
  "Lead Follow-Ups",
  "Employees",
  "Reports",
  "Command Center Priorities",
  "Labor Plan vs. Actual",
  "Risks",
];

const grid = (page) => page.getByRole("region", { name: "Dashboard widgets" });
const cards = (page) => grid(page).locator("[data-dashboard-widget-id]");

/** Waits until the grid shows exactly these titles in this order. */
async function expectTitles(page, titles) {
  await page.waitForFunction(
    (expected) =>
      JSON.stringify(
        [...document.querySelectorAll("[data-dashboard-grid] [data-dashboard-widget-id] h2")].map((node) => node.textContent),
      ) === JSON.stringify(expected),
    titles,
  );
}

/** The cards' boxes relative to the grid, in document order. */
function cardBoxes(page) {
  return page.evaluate(() => {
    const gridBox = document.querySelector("[data-dashboard-grid]").getBoundingClientRect();
    return [...document.querySelectorAll("[data-dashboard-grid] > [data-dashboard-widget-id]")].map((card) => {
      const box = card.getBoundingClientRect();
      return {
        id: card.getAttribute("data-dashboard-widget-id"),
        left: box.left - gridBox.left,
        top: box.top - gridBox.top,
        width: box.width,
        height: box.height,
      };
    });
  });
}

function assertPlaced(boxes, columns) {
  const overlap = (a, b) =>
    a.left < b.left + b.width - 0.5 &&
    b.left < a.left + a.width - 0.5 &&
    a.top < b.top + b.height - 0.5 &&
    b.top < a.top + a.height - 0.5;
  for (let i = 0; i < boxes.length; i += 1) {
    for (let j = i + 1; j < boxes.length; j += 1)
      assert.ok(!overlap(boxes[i], boxes[j]), `${boxes[i].id} overlaps ${boxes[j].id}`);
  }
  // Reading order: each card starts no higher than the one before it; the first row fills the columns left to right.
  for (let i = 1; i < boxes.length; i += 1)
    assert.ok(boxes[i].top >= boxes[i - 1].top - 0.5, `${boxes[i].id} starts above ${boxes[i - 1].id}`);
  const lefts = [...new Set(boxes.map((box) => Math.round(box.left)))];
  assert.equal(lefts.length, columns);
  assert.deepEqual(
    boxes.slice(0, columns).map((box) => Math.round(box.left)),
    [...lefts].sort((a, b) => a - b),
  );
}

async function waitForPlacement(page, columns) {
  await page.waitForFunction((count) => {
    const lefts = [...document.querySelectorAll("[data-dashboard-grid] > [data-dashboard-widget-id]")].map((card) =>
      Math.round(card.getBoundingClientRect().left),
    );
    return new Set(lefts).size === count;
  }, columns);
}

/** Drags one card's handle onto another card with the mouse, in steps. */
async function dragCard(page, fromTitle, ontoTitle) {
  const handle = page.getByRole("button", { name: `Move ${fromTitle} widget` });
  const from = await handle.boundingBox();
  const onto = await cards(page)
    .filter({ has: page.getByRole("heading", { name: ontoTitle, exact: true }) })
    .boundingBox();
  await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
  await page.mouse.down();
  await page.mouse.move(from.x + from.width / 2 + 10, from.y + from.height / 2 + 10, { steps: 2 });
  await page.locator("[data-dashboard-drag-preview]").waitFor();
  await page.mouse.move(onto.x + onto.width / 2, onto.y + onto.height / 2, { steps: 8 });
  await page.locator(`[data-dashboard-drop-target="true"]`).filter({ hasText: ontoTitle }).waitFor();
  await page.mouse.up();
}

describe("overview", () => {
  const browser = usePage({ fresh: "context", signIn: DEMO_OWNER });

  it("switches widgets off and on, resets the layout, and keeps each change", async () => {
    const { page } = browser;
    await page.goto("/app");
    await expectTitles(page, ALL_TITLES);

    await page.getByRole("button", { name: "Customize Dashboard" }).click();
    const dialog = page.getByRole("dialog", { name: "Customize Dashboard" });
    const saved = page.waitForResponse(
      (response) => response.url().endsWith("/settings/dashboard") && response.request().method() === "PUT",
    );
    await dialog.getByRole("checkbox", { name: "Risks" }).uncheck();
    assert.equal((await saved).status(), 200);
    await dialog.getByRole("button", { name: "Done" }).click();
    await expectTitles(page, ALL_TITLES.slice(0, -1));
    assert.deepEqual((await apiOk("GET", "/settings/dashboard", browser.token)).hidden_ids, ["upcoming-risks"]);

    await page.reload();
    await expectTitles(page, ALL_TITLES.slice(0, -1));
    await page.getByRole("button", { name: "Reset Layout" }).click();
    const confirm = page.getByRole("dialog", { name: "Reset dashboard layout?" });
    await confirm.getByText("This restores the default widget order and makes every widget visible.", { exact: false }).waitFor();
    await confirm.getByRole("button", { name: "Reset Layout" }).click();
    await confirm.waitFor({ state: "detached" });
    await expectTitles(page, ALL_TITLES);
    await page.waitForFunction(() => !document.querySelector("button[aria-label^='Move '][disabled]"));
    assert.deepEqual((await apiOk("GET", "/settings/dashboard", browser.token)).hidden_ids, []);
  });

  it("shows the empty state when every widget is off, and a refused save restores the widgets with a message", async () => {
    const { page } = browser;
    await apiOk("PUT", "/settings/dashboard", browser.token, { order: [], hidden_ids: ["project-summary", "equipment-summary"] });
    await page.goto("/app");
    await expectTitles(page, ALL_TITLES.slice(2));
    await injectFault({ path: "/settings/dashboard", mode: "respond", status: 500, times: 1, method: "PUT" });
    await page.getByRole("button", { name: "Customize Dashboard" }).click();
    // A click, not uncheck(): the refusal may tick the box again before the click's own check of the state.
    await page.getByRole("checkbox", { name: "Calendar" }).click();
    await page.getByText("The dashboard preferences could not be saved. Your previous settings were restored.").waitFor();
    assert.equal(await page.getByRole("checkbox", { name: "Calendar" }).isChecked(), true);
    await page.getByRole("button", { name: "Close dashboard customization" }).click();
    await expectTitles(page, ALL_TITLES.slice(2));

    await apiOk("PUT", "/settings/dashboard", browser.token, {
      order: [],
      hidden_ids: DASHBOARD_WIDGET_IDS,
    });
    await page.reload();
    await page.getByRole("heading", { name: "Dashboard is empty." }).waitFor();
    assert.equal(await grid(page).count(), 0);
  });

  it("drags a card onto another card's place and saves the new order", async () => {
    const { page } = browser;
    await page.goto("/app");
    await expectTitles(page, ALL_TITLES);
    await waitForPlacement(page, 3);

    const saved = page.waitForResponse(
      (response) => response.url().endsWith("/settings/dashboard") && response.request().method() === "PUT",
    );
    await dragCard(page, "Projects", "Subcontractors");
    assert.equal((await saved).status(), 200);
    const moved = ["Equipment", "Subcontractors", "Projects", ...ALL_TITLES.slice(3)];
    await expectTitles(page, moved);
    assert.deepEqual((await apiOk("GET", "/settings/dashboard", browser.token)).order.slice(0, 3), [
      "equipment-summary",
      "subcontractors-today",
      "project-summary",
    ]);
    assertPlaced(await cardBoxes(page), 3);
    assert.equal(await page.locator("[data-dashboard-placeholder], [data-dashboard-drag-preview]").count(), 0);

    // A press and release without moving 6 px saves nothing.
    let puts = 0;
    page.on("request", (request) => {
      if (request.url().endsWith("/settings/dashboard") && request.method() === "PUT") puts += 1;
    });
    const handle = await page.getByRole("button", { name: "Move Risks widget" }).boundingBox();
    await page.mouse.move(handle.x + 5, handle.y + 5);
    await page.mouse.down();
    await page.mouse.move(handle.x + 8, handle.y + 8);
    await page.mouse.up();
    await page.reload();
    await expectTitles(page, moved);
    assert.equal(puts, 0);
  });

  it("leaves out the widget of a navigation item hidden in settings, and still offers it in the dialog", async () => {
    const { page } = browser;
    await apiOk("PUT", "/settings/navigation", browser.token, { order: [], hidden_ids: ["equipment"] });
    await page.goto("/app");
    await expectTitles(
      page,
      ALL_TITLES.filter((title) => title !== "Equipment"),
    );
    await page.getByRole("button", { name: "Customize Dashboard" }).click();
    const equipment = page.getByRole("dialog").locator("label").filter({ hasText: "Equipment" });
    await equipment.getByText("Module hidden in Settings").waitFor();
    assert.equal(await equipment.getByRole("checkbox").isChecked(), true);
  });
});

describe("overview for other accounts", () => {
  const browser = usePage({ fresh: "context", reset: "suite" });

  it("sends an employee on to the time clock", async () => {
    const { page } = browser;
    await browser.signIn(DEMO_MEMBER);
    await page.goto("/start");
    await page.goto("/app");
    await page.waitForURL((url) => url.pathname === "/app/time-clock");
    // The redirect replaced the entry: back leads to the page before.
    await page.goBack();
    await page.waitForURL((url) => url.pathname === "/start");
  });

  it("shows an administrator's older layout with its widgets merged", async () => {
    const { page } = browser;
    await browser.signIn({ email: "avery.admin@velmora.test", password: DEMO_OWNER.password });
    await page.goto("/app");
    // Old order: equipment ids, risks, the old projects id, calendar; the projects widget shows, equipment stays hidden.
    await expectTitles(page, [
      "Risks",
      "Projects",
      "Calendar",
      "Subcontractors",
      "Lead Follow-Ups",
      "Employees",
      "Reports",
      "Command Center Priorities",
      "Labor Plan vs. Actual",
    ]);
  });

  it("offers a customer without projects the first-run choice once, remembered across sign-out", async () => {
    const { page } = browser;
    await submitSignInForm(page, FIRST_RUN_OWNER);
    await page.getByRole("heading", { name: "Start with an example or your own business." }).waitFor();
    await page.getByRole("button", { name: "Continue to Overview" }).click();
    await page.getByText("Create a real project, add tasks and planned hours, then generate its schedule.").waitFor();
    await expectTitles(page, ALL_TITLES);
    assert.equal(await page.evaluate(() => localStorage.getItem("velmora-first-run-round2-dismissed:4")), "true");

    await page.getByRole("button", { name: "Account menu" }).click();
    await page
      .getByRole("menuitem", { name: "Logout" })
      .or(page.getByRole("button", { name: "Logout" }))
      .click();
    await page.waitForURL((url) => url.pathname === "/login");
    await submitSignInForm(page, FIRST_RUN_OWNER);
    await page.getByRole("heading", { name: "Overview" }).waitFor();
    await page.getByText("First useful setup").waitFor();
    assert.equal(await page.getByRole("heading", { name: "Start with an example or your own business." }).count(), 0);
  });
});

describe("overview card placement", () => {
  const browser = usePage({ fresh: "file", viewport: { width: 1400, height: 900 }, signIn: DEMO_OWNER });
  before(async () => {
    // Counts placements per animation frame: each placement reads the grid's computed style once.
    await browser.context.addInitScript(() => {
      const log = (window.__placements = { frame: 0, perFrame: new Map() });
      const tick = () => {
        log.frame += 1;
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
      const original = window.getComputedStyle;
      window.getComputedStyle = function (element, pseudo) {
        if (element instanceof Element && element.hasAttribute("data-dashboard-grid"))
          log.perFrame.set(log.frame, (log.perFrame.get(log.frame) ?? 0) + 1);
        return original.call(this, element, pseudo);
      };
    });
  });

  it("packs cards without overlap in reading order at three, two and one columns, following changes of their heights", async () => {
    const { page } = browser;
    await page.goto("/app");
    await expectTitles(page, ALL_TITLES);
    // Cards of different heights, as their contents will make them.
    await page.evaluate(() => {
      const heights = [180, 60, 240, 90, 140, 60, 200, 120, 60, 160];
      /** @type {NodeListOf<HTMLElement>} */ (
        document.querySelectorAll("[data-dashboard-grid] > [data-dashboard-widget-id] > div")
      ).forEach((body, index) => {
        body.style.height = `${heights[index]}px`;
      });
    });
    for (const [width, columns] of [
      [1400, 3],
      [1000, 2],
      [600, 1],
    ]) {
      await page.setViewportSize({ width, height: 900 });
      await waitForPlacement(page, columns);
      // Settled: two frames without a placement.
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      assertPlaced(await cardBoxes(page), columns);
      const gridHeight = await grid(page).evaluate((node) => node.getBoundingClientRect().height);
      const boxes = await cardBoxes(page);
      assert.ok(
        Math.abs(Math.max(...boxes.map((box) => box.top + box.height)) - gridHeight) < 1,
        `the grid holds its cards at ${width} px`,
      );
    }
  });

  it("places the cards at most once per frame while the window is resized", async () => {
    const { page } = browser;
    await page.setViewportSize({ width: 1400, height: 900 });
    await page.goto("/app");
    await expectTitles(page, ALL_TITLES);
    await waitForPlacement(page, 3);
    await page.evaluate(() => window.__placements.perFrame.clear());
    for (const width of [1390, 1300, 1200, 1100, 1000, 900, 800, 760, 700, 1250, 1400])
      await page.setViewportSize({ width, height: 900 });
    await waitForPlacement(page, 3);
    const counts = await page.evaluate(() => [...window.__placements.perFrame.values()]);
    assert.ok(counts.length > 0, "the resizes placed the cards again");
    assert.ok(Math.max(...counts) <= 1, `placements per frame: ${counts.join(", ")}`);
  });
});
