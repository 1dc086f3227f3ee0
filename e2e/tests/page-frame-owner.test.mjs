// Every page the owner may open sits in the one page frame: at 1024, 1280 and
// 1600 px wide no page runs past its column or cuts a line of text, and every
// page starts at the same inset. At the end of a page the scroll-to-top button
// leaves the estimate's total readable.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { WIDTHS, assertFramed, sidebarRoutes } from "../support/pageFrame.mjs";
import { usePage } from "../support/pageFixture.mjs";
import { DEMO_OWNER } from "../support/service.mjs";

describe("page frame for the owner", () => {
  const browser = usePage({ viewport: { width: WIDTHS[0], height: 900 } });
  let page;
  beforeEach(() => ({ page } = browser));

  it("keeps every page of the owner inside its column, all at one inset", async () => {
    await browser.open("/app/settings", DEMO_OWNER);
    const routes = await sidebarRoutes(page);
    assert.ok(routes.length >= 15, `routes found: ${routes.join(", ")}`);
    await assertFramed(page, routes);
    assert.deepEqual(browser.pageErrors, []);
  });

  it("scrolls the estimate editor's total clear of the scroll-to-top button", async () => {
    await page.setViewportSize({ width: 1280, height: 720 });
    await browser.open("/app/finance");
    await page.getByRole("button", { name: "New Estimate" }).click();
    await page.getByRole("heading", { name: "New estimate", exact: true }).waitFor();
    await page.evaluate(() => window.scrollTo(0, document.scrollingElement.scrollHeight));
    const button = page.getByRole("button", { name: "Scroll to top" });
    await page.waitForFunction(
      () => document.querySelector('[aria-label="Scroll to top"]')?.getAttribute("aria-hidden") === null,
    );
    const total = page.locator('[aria-label="Estimate Calculation"] > div:last-child');
    const [buttonBox, totalBox] = [await button.boundingBox(), await total.boundingBox()];
    assert.ok(buttonBox && totalBox);
    const overlaps =
      buttonBox.x < totalBox.x + totalBox.width &&
      totalBox.x < buttonBox.x + buttonBox.width &&
      buttonBox.y < totalBox.y + totalBox.height &&
      totalBox.y < buttonBox.y + buttonBox.height;
    assert.equal(overlaps, false, `button ${JSON.stringify(buttonBox)}, total ${JSON.stringify(totalBox)}`);
  });
});
