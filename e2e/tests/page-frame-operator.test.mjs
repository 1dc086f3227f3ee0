// Every page the operator may open, the console's sections too, sits in the one
// page frame: at 1024, 1280 and 1600 px wide no page runs past its column, and
// the pages of each column start at the same inset.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { CONSOLE_ROUTES, WIDTHS, assertFramed, sidebarRoutes } from "../support/pageFrame.mjs";
import { usePage } from "../support/pageFixture.mjs";
import { DEMO_OWNER } from "../support/service.mjs";

const OPERATOR = { email: "operator@velmora.test", password: DEMO_OWNER.password };

describe("page frame for the operator", () => {
  const browser = usePage({ viewport: { width: WIDTHS[0], height: 900 } });
  let page;
  beforeEach(() => ({ page } = browser));

  it("keeps the operator's pages and console sections inside their columns", async () => {
    await browser.open("/app/settings", OPERATOR);
    await assertFramed(page, await sidebarRoutes(page));
    // The console has a column of its own beside its section list.
    await assertFramed(page, CONSOLE_ROUTES);
    assert.deepEqual(browser.pageErrors, []);
  });
});
