// What a user has typed outlives a service that goes away: through a 20-second
// outage an estimate, a field report and a chat message stay on their pages under
// a notice that goes by itself when the service is back; a save whose answer
// never comes shows that it is working at once and ends in the connection
// message within the time limit, the typed text kept.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { DEMO_OWNER, clearFaults, injectFault, startOutage } from "../support/service.mjs";

const FOREMAN = { email: "frankie.foreman@velmora.test", password: DEMO_OWNER.password };
const CONNECTION_FAILED = "Unable to connect to VELMORA. Check your connection and try again.";
const OUTAGE_MS = 20_000;
// The request time limit (15 s) and the time a loaded machine needs to draw the message.
const WITHIN_THE_TIME_LIMIT_MS = 22_000;
// The current user is tried again every 15 s while it cannot be read.
const WITHIN_A_RETRY = { timeout: 30_000 };

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

describe("typed work through an outage", () => {
  const browser = usePage();
  let page;
  beforeEach(() => ({ page } = browser));

  const notice = (tab) => tab.getByRole("status").filter({ hasText: "VELMORA could not reconnect" });

  async function newEstimate(tab) {
    await tab.goto("/app/finance");
    await tab.getByRole("heading", { name: "Estimates", level: 2 }).waitFor();
    await tab.getByRole("button", { name: "New Estimate" }).click();
    await tab.getByRole("heading", { name: "New estimate", exact: true }).waitFor();
    await tab.getByRole("textbox", { name: "Estimate title", exact: true }).fill("Garage shelving");
    await tab.getByRole("textbox", { name: "Customer", exact: true }).fill("Dale Whitaker");
  }

  async function chatDraft(tab, text) {
    await tab.goto("/app/chat");
    const composer = tab.getByRole("textbox", { name: "Message" });
    await composer.waitFor();
    await composer.fill(text);
    return composer;
  }

  it("keeps an estimate, a field report and a chat message through 20 s without the service, and heals by itself", async () => {
    await browser.signIn(DEMO_OWNER);
    await newEstimate(page);
    const chatTab = await browser.openTab(DEMO_OWNER);
    const composer = await chatDraft(chatTab, "Crane arrives at 7");
    const foreman = await browser.openBrowser(FOREMAN);
    await foreman.page.goto("/app/forms");
    await foreman.page
      .getByRole("button", { name: /^End-Of-Day Report/ })
      .first()
      .click();
    await foreman.page.getByRole("heading", { name: "End-Of-Day Report", level: 2 }).waitFor();
    const workDone = foreman.page.getByLabel("Work completed today");
    await workDone.fill("Set trusses on the north side");

    const started = Date.now();
    await startOutage({ mode: "disconnect" });
    // The network drops for a moment and comes back to a service that does not answer: the
    // reads made on reconnecting, the current user's among them, fail.
    const tabs = [page, chatTab, foreman.page];
    for (const context of [browser.context, foreman.context]) {
      await context.setOffline(true);
      await context.setOffline(false);
    }
    await Promise.all(tabs.map((tab) => notice(tab).waitFor()));
    await sleep(Math.max(0, OUTAGE_MS - (Date.now() - started)));
    await clearFaults();

    await Promise.all(tabs.map((tab) => notice(tab).waitFor({ state: "detached", ...WITHIN_A_RETRY })));
    assert.equal(await page.getByRole("textbox", { name: "Estimate title", exact: true }).inputValue(), "Garage shelving");
    assert.equal(await page.getByRole("textbox", { name: "Customer", exact: true }).inputValue(), "Dale Whitaker");
    assert.equal(await composer.inputValue(), "Crane arrives at 7");
    assert.equal(await workDone.inputValue(), "Set trusses on the north side");
    // The pages work again: the estimate saves and the message sends.
    await page.getByRole("button", { name: "Save", exact: true }).click();
    await page.getByRole("status").filter({ hasText: "Estimate saved." }).waitFor();
    await chatTab.getByRole("button", { name: "Send Message" }).click();
    await chatTab.getByRole("region", { name: "General" }).getByText("Crane arrives at 7").waitFor();
    assert.deepEqual(browser.pageErrors, []);
  });

  it("shows a save and a send held by a hung service as working, then ends them in the connection message", async () => {
    await browser.signIn(DEMO_OWNER);
    await newEstimate(page);
    const chatTab = await browser.openTab(DEMO_OWNER);
    const composer = await chatDraft(chatTab, "Is the lift booked?");
    await injectFault({ path: "/finance/businesses/2/estimates", method: "POST", mode: "hang" });
    await injectFault({ path: "/chat/messages", method: "POST", mode: "hang" });

    const started = Date.now();
    await page.getByRole("button", { name: "Save", exact: true }).click();
    await chatTab.getByRole("button", { name: "Send Message" }).click();
    await page.getByRole("button", { name: "Saving…" }).and(page.locator("[disabled]")).waitFor({ timeout: 2_000 });
    await chatTab.getByRole("button", { name: "Send Message" }).filter({ hasText: "Sending…" }).waitFor({ timeout: 2_000 });

    await Promise.all([
      page.getByText(CONNECTION_FAILED).first().waitFor({ timeout: WITHIN_THE_TIME_LIMIT_MS }),
      chatTab.getByText("Your message is still here.", { exact: false }).waitFor({ timeout: WITHIN_THE_TIME_LIMIT_MS }),
    ]);
    assert.ok(Date.now() - started >= 14_000, "not before the time limit");
    assert.equal(await page.getByRole("textbox", { name: "Estimate title", exact: true }).inputValue(), "Garage shelving");
    assert.equal(await composer.inputValue(), "Is the lift booked?");
    await page.getByRole("button", { name: "Save", exact: true }).waitFor();
    assert.equal(await page.getByRole("button", { name: "Save", exact: true }).isEnabled(), true);
    assert.deepEqual(browser.pageErrors, []);
  });
});
