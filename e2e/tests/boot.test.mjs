// The built interface boots in Chromium from the stand-in's origin, signed out
// and signed in, and reports a lost connection with the client's own text.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { API_BASE_URL, clearFaults, receivedRequests, startOutage, DEMO_OWNER } from "../support/service.mjs";

describe("boot in a browser", () => {
  const browser = usePage();

  it("shows the sign-in page to a visitor, dark themed, without errors", async () => {
    const { page, consoleErrors } = browser;
    await page.goto("/app");
    await page.waitForURL(/\/login/);
    await page.getByRole("button", { name: "Sign In" }).waitFor();
    assert.equal(await page.getAttribute("html", "data-theme"), "dark");
    assert.deepEqual(consoleErrors, [], `console errors:\n${consoleErrors.join("\n")}`);
  });

  it("keeps a dropped file from opening unless it lands on an enabled file input", async () => {
    const { page } = browser;
    await page.goto("/login");
    await page.getByRole("button", { name: "Sign In" }).waitFor();
    const outcome = await page.evaluate(() => {
      const input = document.body.appendChild(Object.assign(document.createElement("input"), { type: "file" }));
      function drop(target, withFile) {
        const transfer = new DataTransfer();
        if (withFile) transfer.items.add(new File(["x"], "notes.txt", { type: "text/plain" }));
        else transfer.setData("text/plain", "words");
        const event = new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true });
        target.dispatchEvent(event);
        return event.defaultPrevented;
      }
      return { page: drop(document.body, true), fileInput: drop(input, true), text: drop(document.body, false) };
    });
    assert.deepEqual(outcome, { page: true, fileInput: false, text: false });
  });

  it("serves /start/ as the landing page alone, leaving the session untouched", async () => {
    const { page } = browser;
    await page.goto("/start/");
    await page.getByRole("heading", { level: 1, name: "Stop running your business from memory." }).waitFor();
    assert.equal(new URL(page.url()).pathname, "/start/");
    assert.equal(await page.evaluate(() => sessionStorage.getItem("project-velmora-token")), null);
    assert.deepEqual(await receivedRequests("/auth/me"), []);
  });

  it("sends the bearer token with the current user's request once signed in", async () => {
    const { page } = browser;
    const token = await browser.open("/app");
    await page.waitForFunction(() => !window.location.pathname.startsWith("/login"));
    const requests = await waitForRequests("/auth/me");
    assert.ok(requests.length > 0, "the page asked for the current user");
    for (const request of requests) assert.equal(request.headers.authorization, `Bearer ${token}`);
    assert.equal(new URL(page.url()).pathname.startsWith("/app"), true);
  });

  it("shows the connection text when the service cannot be reached", async () => {
    const { page } = browser;
    await page.goto("/login");
    assert.equal(await page.evaluate(() => sessionStorage.getItem("project-velmora-token")), null, "the tab starts signed out");
    await page.getByLabel("Email").fill(DEMO_OWNER.email);
    await page.getByLabel("Password", { exact: true }).fill(DEMO_OWNER.password);
    await startOutage({ mode: "disconnect" });
    await page.getByRole("button", { name: "Sign In" }).click();
    await page.getByText("Unable to connect to VELMORA. Check your connection and try again.").waitFor();
    await page.getByText(API_BASE_URL).waitFor();
    assert.equal(await page.evaluate(() => sessionStorage.getItem("project-velmora-token")), null);
    await clearFaults();
  });
});

describe("the page's service worker on a first visit", () => {
  const browser = usePage({ fresh: "file" });

  it("registers the page's service worker, which retires the old shell caches", async () => {
    const { page } = browser;
    // A static file of the origin, so that no worker exists yet when the caches are made.
    await page.goto("/manifest.webmanifest");
    await page.evaluate(async () => {
      await caches.open("project-velmora-shell-2.4.3");
      await caches.open("velmora-pdf-pages");
    });
    await page.goto("/login");
    const script = await page.evaluate(async () => (await navigator.serviceWorker.ready).active?.scriptURL);
    assert.equal(new URL(script).pathname, "/sw.js");
    assert.deepEqual(
      await waitFor(
        () => page.evaluate(() => caches.keys()),
        (names) => names.length === 1,
      ),
      ["velmora-pdf-pages"],
    );
  });
});

/** Polls `read` until `done` holds for its value or the time is up; returns the last value. */
async function waitFor(read, done, timeoutMs = 5000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await read();
    if (done(value) || Date.now() > deadline) return value;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

async function waitForRequests(path, timeoutMs = 5000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const requests = await receivedRequests(path);
    if (requests.length > 0 || Date.now() > deadline) return requests;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}
