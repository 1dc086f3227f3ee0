// An estimate typed in the real executable under Xvfb outlives a service that
// goes away: through a 20-second outage the form stays under the reconnect
// notice, which goes by itself when the service is back; a save held by a hung
// service ends in the connection message at the page's time limit, the shell's
// own HTTP facility letting the page decide.
import { before, it } from "node:test";
import assert from "node:assert/strict";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { DEMO_OWNER, clearFaults, injectFault, startOutage } from "../support/service.mjs";

const CONNECTION_FAILED = "Unable to connect to VELMORA. Check your connection and try again.";
const OUTAGE_MS = 20_000;
const button = (label) =>
  `[...document.querySelectorAll("button")].find((b) => b.getAttribute("aria-label") === ${JSON.stringify(label)} || b.textContent.trim() === ${JSON.stringify(label)})`;
const field = (label) =>
  `document.querySelector(${JSON.stringify(`input[aria-label="${label}"]`)}) ?? [...document.querySelectorAll("label")].find((l) => l.textContent.trim() === ${JSON.stringify(label)})?.control`;
const valueOf = (label) => `return (${field(label)})?.value ?? null;`;
const shows = (text) => `return document.body.textContent.includes(${JSON.stringify(text)});`;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

describeDesktop("typed work through an outage in the desktop shell", () => {
  const desktop = useDesktopShell("outage", { account: DEMO_OWNER, path: "/app/finance" });
  let shell;
  before(() => ({ shell } = desktop));

  async function newEstimate(title) {
    await shell.waitFor(`return Boolean(${button("New Estimate")});`, { timeoutMs: 30_000, message: "the estimates list" });
    await shell.click(button("New Estimate"));
    await shell.waitFor(`return Boolean(${field("Estimate title")});`, { message: "the estimate editor" });
    // Typed through the driver, key by key, as a user would.
    await shell.type(field("Estimate title"), title);
    assert.equal(await shell.run(valueOf("Estimate title")), title);
  }

  it("keeps a typed estimate through 20 s without the service and heals by itself", async () => {
    await newEstimate("Porch roof");
    const started = Date.now();
    await startOutage({ mode: "disconnect" });
    // The network drops for a moment: on its return the page reads again, the current user among them.
    await shell.run(`dispatchEvent(new Event("offline")); dispatchEvent(new Event("online")); return true;`);
    await shell.waitFor(shows("VELMORA could not reconnect"), { timeoutMs: 20_000, message: "the reconnect notice" });
    assert.equal(await shell.run(valueOf("Estimate title")), "Porch roof");
    await sleep(Math.max(0, OUTAGE_MS - (Date.now() - started)));
    await clearFaults();

    // The current user is tried again every 15 s while it cannot be read.
    await shell.waitFor(`return !document.body.textContent.includes("VELMORA could not reconnect");`, {
      timeoutMs: 30_000,
      message: "the notice gone",
    });
    assert.equal(await shell.run(valueOf("Estimate title")), "Porch roof");
    await shell.click(button("Save"));
    await shell.waitFor(shows("Estimate saved."), { message: "the estimate saved" });
  });

  it("ends a save held by a hung service in the connection message at the page's limit, the text kept", async () => {
    await shell.click(button("Back To Estimates"));
    await newEstimate("Deck stairs");
    await injectFault({ path: "/finance/businesses/2/estimates", method: "POST", mode: "hang" });
    const started = Date.now();
    await shell.click(button("Save"));
    await shell.waitFor(`return Boolean(${button("Saving…")}?.disabled);`, { timeoutMs: 3_000, message: "the busy Save" });
    await shell.waitFor(shows(CONNECTION_FAILED), { timeoutMs: 25_000, message: "the connection message" });
    const waited = Date.now() - started;
    assert.ok(waited >= 14_000 && waited < 25_000, `ended by the page's limit (${waited} ms)`);
    assert.equal(await shell.run(valueOf("Estimate title")), "Deck stairs");
  });
});
