// Debian's Chromium through playwright-core: headless, a fresh profile per
// launch, nothing talking to the network but the stand-in. Pages run in its
// headless shell, the same engine without the browser's windowing and user
// interface, which costs the end-to-end files about half the processor time;
// a file that needs a service only the full browser has (notifications) asks
// for it with `fullBrowser`. Under e2e/run.mjs
// each worker keeps one Chromium running (VELMORA_E2E_BROWSER_WS) and every
// launch opens a fresh context of its own in it, with storage, cookies,
// permissions and cache of its own, which starts far quicker than a browser.
import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { SERVICE_URL, apiSignIn, DEMO_OWNER } from "./service.mjs";

// playwright-core is CommonJS: required rather than imported, because an import
// first scans its multi-megabyte bundles for export names, close to a second of
// processor time in every browser file.
const { chromium } = createRequire(import.meta.url)("playwright-core");

const CHROMIUM = process.env.VELMORA_E2E_CHROMIUM ?? "/usr/bin/chromium-headless-shell";
const FULL_CHROMIUM = process.env.VELMORA_E2E_FULL_CHROMIUM ?? "/usr/bin/chromium";
const SHARED_BROWSER = process.env.VELMORA_E2E_BROWSER_WS;
const LAUNCH_ARGS = [
  "--no-sandbox",
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
];

/**
 * Opens a browser context with a fresh profile (in `timezoneId`'s zone when given). Returns {context, page, close};
 * `consoleErrors` collects the page's console errors and uncaught exceptions. With `fullBrowser` it is
 * the full Chromium, started for this context alone, rather than the headless shell.
 *
 * @param {{ viewport?: { width: number, height: number }, timezoneId?: string, fullBrowser?: boolean }} [options]
 */
export async function launchBrowser({ viewport = { width: 1400, height: 900 }, timezoneId, fullBrowser = false } = {}) {
  const contextOptions = { viewport, baseURL: SERVICE_URL, ...(timezoneId ? { timezoneId } : {}) };
  const opened =
    SHARED_BROWSER && !fullBrowser
      ? await openSharedContext(contextOptions)
      : await launchOwnBrowser(contextOptions, fullBrowser ? FULL_CHROMIUM : CHROMIUM);
  const { context, page } = opened;
  const consoleErrors = [];
  page.on("console", (message) => {
    if (message.type() === "error") consoleErrors.push(message.text());
  });
  page.on("pageerror", (error) => consoleErrors.push(String(error)));
  return {
    context,
    page,
    consoleErrors,
    async close() {
      // A route handler still fetching when the browser closes must not fail the file after its tests.
      await context.unrouteAll({ behavior: "ignoreErrors" });
      await opened.close();
    },
  };
}

/** A browser of its own with a fresh profile (a test file run by itself, or one asking for the full browser). */
async function launchOwnBrowser(contextOptions, executablePath) {
  const profile = await mkdtemp(path.join(os.tmpdir(), "velmora-e2e-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath,
    headless: true,
    args: LAUNCH_ARGS,
    ...contextOptions,
  });
  const page = context.pages()[0] ?? (await context.newPage());
  return {
    context,
    page,
    async close() {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

/** A fresh context in the worker's running browser; closing it ends the connection too. */
async function openSharedContext(contextOptions) {
  const browser = await chromium.connect(SHARED_BROWSER);
  try {
    const context = await browser.newContext(contextOptions);
    const page = await context.newPage();
    return {
      context,
      page,
      async close() {
        await context.close();
        await browser.close();
      },
    };
  } catch (error) {
    await browser.close();
    throw error;
  }
}

/** Starts the Chromium a worker's files share (see above); answers {wsEndpoint, close}. */
export function launchBrowserServer() {
  return chromium.launchServer({ executablePath: CHROMIUM, headless: true, args: LAUNCH_ARGS });
}

/**
 * Starts the page signed in: the token is obtained from the API and placed in
 * the page's session storage before any page script runs, as a sign-in that
 * was not remembered leaves it. Returns the token.
 */
export async function signInBrowser(context, account = DEMO_OWNER) {
  const token = await apiSignIn(account);
  await context.addInitScript(seedToken, token);
  return token;
}

/** The same for one page (tab) only, so that tests sharing a browser context can sign in as different users. */
export async function signInPage(page, account = DEMO_OWNER) {
  const token = await apiSignIn(account);
  await page.addInitScript(seedToken, token);
  return token;
}

// Only the first page load of the tab gets the token, so a later sign-out stays signed out.
function seedToken(value) {
  if (window.location.origin === "null" || window.sessionStorage.getItem("velmora-e2e-seeded")) return;
  window.sessionStorage.setItem("velmora-e2e-seeded", "1");
  window.sessionStorage.setItem("project-velmora-token", value);
}

/** Replaces the page's print dialog, which would block a headless page, by a count of its openings. */
export function stubPrintDialog(page) {
  return page.addInitScript(() => {
    window.__printDialogOpenings = 0;
    window.print = () => (window.__printDialogOpenings += 1);
  });
}

/** How often the page asked for the print dialog since it loaded (with stubPrintDialog). */
export function printDialogOpenings(page) {
  return page.evaluate(() => window.__printDialogOpenings);
}

/**
 * Fills the sign-in form at /login and submits it. `remember` sets Remember Me
 * when given; otherwise the box is left as the page shows it.
 *
 * @param {import("playwright-core").Page} page
 * @param {import("./service.mjs").Account} account
 * @param {{ remember?: boolean }} [options]
 */
export async function submitSignInForm(page, { email, password }, { remember } = {}) {
  await page.goto("/login");
  await page.getByLabel("Email").fill(email);
  await page.getByLabel("Password", { exact: true }).fill(password);
  if (remember !== undefined) {
    const rememberMe = page.getByRole("checkbox", { name: "Remember Me" });
    if ((await rememberMe.isChecked()) !== remember) await rememberMe.click();
  }
  await page.getByRole("button", { name: "Sign In" }).click();
}
