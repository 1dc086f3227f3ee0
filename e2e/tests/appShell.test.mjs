// A signed-in user moves around the application shell: sidebar, redirects and Back,
// the account menu's search, appearance, area guards and log-out.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { DEMO_MEMBER, DEMO_OWNER, SERVICE_URL, injectFault, receivedRequests } from "../support/service.mjs";

async function testControl(method, path, body) {
  const response = await fetch(`${SERVICE_URL}/api/v1${path}`, {
    method,
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(body),
  });
  assert.ok(response.ok, `${method} ${path} answered ${response.status}`);
}

describe("application shell in a browser", () => {
  // One browser; each test gets a new tab (its own session storage, so its own token).
  const browser = usePage();
  let page;
  beforeEach(() => ({ page } = browser));

  /** Signs in like a sign-in that was not remembered: the token in this tab's session storage. */
  async function openShell(path = "/app", account = DEMO_OWNER, tab = page) {
    const page = tab;
    await browser.signIn(account, page);
    await page.goto(path);
    await page.getByRole("navigation", { name: "Main Menu" }).waitFor();
    return page;
  }

  it("moves through the sidebar, follows redirects without keeping them, and goes Back", async () => {
    const page = await openShell("/app");
    assert.equal(await page.title(), "Overview | VELMORA");
    const menu = page.getByRole("navigation", { name: "Main Menu" });
    await menu.getByRole("link", { name: "Calendar" }).click();
    // The Overview has a Calendar card heading of its own: wait for the calendar page's address and title.
    await page.waitForURL((url) => url.pathname === "/app/calendar");
    await page.waitForFunction(() => document.title === "Calendar | VELMORA");

    await page.goto("/app/field-notes");
    await page.getByRole("heading", { name: "Projects" }).waitFor();
    assert.equal(new URL(page.url()).pathname, "/app/projects");
    await page.goto("/app/businesses/2/settings");
    await page.getByRole("heading", { name: "Settings" }).waitFor();
    assert.equal(new URL(page.url()).hash, "#businesses");
    await page.goBack();
    await page.waitForURL((url) => url.pathname === "/app/projects");
    await page.goBack();
    await page.waitForURL((url) => url.pathname === "/app/calendar");
    assert.deepEqual(browser.consoleErrors, []);
  });

  it("searches after the pause with one request and shows the result groups", async () => {
    // The page's clock stands still while the word is typed, so keys that a busy machine
    // delivers far apart still fall inside the pause; the clock is the page's own (a browser
    // context of its own), so the other tests keep the real one.
    const own = await browser.openBrowser();
    await own.context.clock.install();
    const page = await openShell("/app", DEMO_OWNER, own.page);
    await page.getByRole("button", { name: "Account menu, unread announcements" }).click();
    await page.getByRole("button", { name: "Search" }).click();
    const box = page.getByRole("searchbox", { name: "Search Velmora" });
    await page.clock.pauseAt(Date.now() + 1000);
    await box.pressSequentially("roof", { delay: 30 });
    assert.deepEqual(await receivedRequests("/search"), [], "no search before the pause");
    await page.clock.runFor(1000);
    await page.clock.resume();
    await page.getByRole("region", { name: "Businesses" }).getByText("Summit Roofing Co.").waitFor();
    await page.getByRole("region", { name: "Timeline" }).getByText("Roof inspection completed").waitFor();
    const searches = await receivedRequests("/search");
    assert.deepEqual(
      searches.map((request) => request.search),
      ["?q=roof"],
    );
    await page.getByRole("button", { name: /Roof inspection completed/ }).click();
    await page.waitForURL((url) => url.pathname === "/app/timeline");
    assert.equal(await page.locator("[data-profile-menu]").count(), 0);
  });

  it("keeps a chosen light appearance before the service answers, and is dark again after log-out", async () => {
    const page = await openShell("/app/settings");
    await page.getByRole("switch", { name: "Dark mode", checked: true }).click();
    await page.waitForFunction(() => document.documentElement.dataset.theme === "light");
    await injectFault({ path: "/settings/appearance", method: "GET", mode: "hang", times: 0 });
    await page.reload();
    await page.getByRole("navigation", { name: "Main Menu" }).waitFor();
    assert.equal(await page.getAttribute("html", "data-theme"), "light");

    await page.getByRole("button", { name: /^Account menu/ }).click();
    await page.getByRole("button", { name: "Logout" }).click();
    await page.waitForURL((url) => url.pathname === "/login");
    assert.equal(await page.getAttribute("html", "data-theme"), "dark");
  });

  it("signs out even when the service cannot be reached", async () => {
    const page = await openShell("/app");
    await injectFault({ path: "/auth/logout", mode: "disconnect", times: 0 });
    await page.getByRole("button", { name: /^Account menu/ }).click();
    await page.getByRole("button", { name: "Logout" }).click();
    await page.waitForURL((url) => url.pathname === "/login");
    assert.equal(await page.evaluate(() => sessionStorage.getItem("project-velmora-token")), null);
    await page.goto("/app");
    await page.waitForURL((url) => url.pathname === "/login");
  });

  it("keeps a member out of an area until the owner grants it, then lets them in within 15 s", async () => {
    const page = await openShell("/app/calendar", DEMO_MEMBER);
    await page.getByText("Your Owner has not granted access to this area.").waitFor();
    const menu = page.getByRole("navigation", { name: "Main Menu" });
    assert.equal(await menu.getByRole("link", { name: "Calendar" }).count(), 0);
    assert.equal(await menu.getByRole("link", { name: "Time Clock" }).count(), 1);

    await testControl("PUT", "/__test__/accounts/permissions", { email: DEMO_MEMBER.email, permissions: ["calendar"] });
    // The next refresh of the user (every 15 s) brings the area; the page then draws in its own time.
    await menu.getByRole("link", { name: "Calendar" }).waitFor({ timeout: 16_000 });
    await page.getByRole("heading", { name: "Calendar" }).waitFor();
  });

  it("recovers from a page module that is gone after an update: one reload by itself, then the button", async () => {
    await openShell("/app");
    // On the context, so that requests passing through the page's service worker are caught too.
    const missing = (route) => route.fulfill({ status: 404, body: "gone" });
    await browser.context.route("**/app-assets/CalendarPage-*.js", missing);
    await page.getByRole("navigation", { name: "Main Menu" }).getByRole("link", { name: "Calendar" }).click();
    // The first failure reloads the tab; the module is still gone, so the screen stays.
    const reloadButton = page.getByRole("button", { name: "Reload VELMORA" });
    await reloadButton.waitFor();
    await page.getByRole("heading", { name: "Let’s reconnect your workspace." }).waitFor();
    assert.equal(await page.evaluate(() => sessionStorage.getItem("velmora:stale-chunk-recovery-attempted")), "1");
    assert.equal(new URL(page.url()).pathname, "/app/calendar");

    await browser.context.unroute("**/app-assets/CalendarPage-*.js", missing);
    await reloadButton.click();
    await page.getByRole("heading", { name: "Calendar" }).waitFor();
  });
});
