// Sign-up as on a fresh machine under `make run`: the stand-in runs without test
// controls, so the only way to the verification link is its console output.
// The interface was built for the runner's API address; this test starts its own
// stand-in process and forwards the page's API requests to it.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import path from "node:path";
import readline from "node:readline";
import { fileURLToPath } from "node:url";
import { usePage } from "../support/pageFixture.mjs";
import { API_BASE_URL } from "../support/service.mjs";

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

/** Starts `node local-service/server.mjs` without controls; collects its console lines. */
async function startStandIn() {
  // Port 0: the stand-in takes a free port and names it on its first line.
  const child = spawn(process.execPath, ["local-service/server.mjs", "--port", "0"], {
    cwd: repoRoot,
    stdio: ["ignore", "pipe", "inherit"],
  });
  const lines = [];
  const waiters = [];
  readline.createInterface({ input: child.stdout }).on("line", (line) => {
    lines.push(line);
    for (const waiter of [...waiters]) waiter();
  });
  /** The first console line matching the pattern, waiting for it up to 30 s (a loaded machine starts slowly). */
  const lineMatching = (pattern) =>
    new Promise((resolve, reject) => {
      const check = () => {
        const found = lines.find((line) => pattern.test(line));
        if (!found) return false;
        waiters.splice(waiters.indexOf(check), 1);
        clearTimeout(timer);
        resolve(found);
        return true;
      };
      const timer = setTimeout(() => reject(new Error(`no console line matching ${pattern}:\n${lines.join("\n")}`)), 30_000);
      waiters.push(check);
      check();
    });
  // A stand-in that never says where it listens is stopped here: nobody else holds it.
  const started = await lineMatching(/^VELMORA local service on http:\/\/127\.0\.0\.1:\d+\//).catch((error) => {
    child.kill("SIGTERM");
    throw error;
  });
  return { origin: new URL(started.split(" ").at(-1)).origin, lines, lineMatching, stop: () => child.kill("SIGTERM") };
}

describe("signing up against the stand-in without test controls", () => {
  // The worker's stand-in serves the interface; its API requests go on to this one.
  const browser = usePage({ fresh: "file" });
  let standIn;
  before(async () => {
    standIn = await startStandIn();
    await browser.context.route(`${API_BASE_URL}/**`, async (route) => {
      const url = route.request().url().replace(API_BASE_URL, `${standIn.origin}/api/v1`);
      await route.fulfill({ response: await route.fetch({ url }) });
    });
  });
  after(() => standIn?.stop());

  it("signs up, reads the verification link from the console, verifies and signs in", async () => {
    const { page } = browser;
    const account = { email: "first.owner@example.com", password: "sturdy-beams-42" };
    await page.goto("/signup");
    await page.getByLabel("Name", { exact: true }).fill("Fiona First");
    await page.getByLabel("Company Name").fill("First Builds");
    await page.getByLabel("Email", { exact: true }).fill(account.email);
    await page.getByLabel("Phone Number").fill("555 0100 22");
    await page.getByLabel("Password", { exact: true }).fill(account.password);
    await page.getByRole("button", { name: "Create Account" }).click();
    await page.getByText("Check your email to continue setting up your VELMORA account.").waitFor();

    const line = await standIn.lineMatching(/^\[stand-in mail\] to first\.owner@example\.com: verify-email /);
    const link = new URL(line.split(" ").at(-1));
    assert.equal(link.origin, standIn.origin, "the printed link points at the stand-in");
    assert.equal(link.pathname, "/verify-email");
    await page.goto(`${link.pathname}${link.search}`);
    await page.waitForURL((url) => url.pathname.startsWith("/app"));

    // Signed out, the new owner signs in with the password.
    await page.evaluate(() => {
      window.localStorage.clear();
      window.sessionStorage.clear();
    });
    await page.goto("/login");
    await page.getByLabel("Email").fill(account.email);
    await page.getByLabel("Password", { exact: true }).fill(account.password);
    await page.getByRole("button", { name: "Sign In" }).click();
    await page.waitForURL((url) => url.pathname.startsWith("/app"));
    await page.getByRole("navigation", { name: "Main Menu" }).waitFor();
    assert.equal(standIn.lines.filter((entry) => entry.startsWith("[stand-in mail]")).length, 1);
  });
});
