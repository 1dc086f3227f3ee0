// Every page a crew member may open sits in the one page frame: at 1024, 1280
// and 1600 px wide no page runs past its column, and every page starts at the same inset.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { WIDTHS, assertFramed, sidebarRoutes } from "../support/pageFrame.mjs";
import { usePage } from "../support/pageFixture.mjs";
import { DEMO_MEMBER } from "../support/service.mjs";

describe("page frame for a crew member", () => {
  const browser = usePage({ viewport: { width: WIDTHS[0], height: 900 } });
  let page;
  beforeEach(() => ({ page } = browser));

  it("keeps every page of a crew member inside its column, all at one inset", async () => {
    await browser.open("/app/settings", DEMO_MEMBER);
    const routes = await sidebarRoutes(page);
    assert.ok(routes.length >= 5, `routes found: ${routes.join(", ")}`);
    await assertFramed(page, routes);
    assert.deepEqual(browser.pageErrors, []);
  });
});
