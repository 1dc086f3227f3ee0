// One tab taken through many pages, each checked by axe-core and the control
// outline check in both themes: the dark theme a new user gets and the light one.
import { findAxeViolations } from "./axe.mjs";
import { findControlOutlineFailures } from "./contrast.mjs";
import { navigateInApp, watchRequests } from "./requestQuiet.mjs";

/**
 * A finding on one page in one theme.
 * @typedef {{ page: string, theme: string, rule: string, target: string, detail: string }} SweepFailure
 */

const THEMES = ["dark", "light"];
// Texts a page shows while its reads are still under way.
const WAITING_TEXT = /^(Loading|Checking)\b/;

/**
 * Waits until the page at the tab's address has drawn: its own main heading, its requests answered and no waiting text
 * left in the main column.
 * @param {import("playwright-core").Page} page
 * @param {ReturnType<typeof watchRequests>} requests
 */
async function settle(page, requests) {
  // Most pages bring a heading of their own; a page that keeps its frame's heading (the console's sections) or shows only
  // a notice (a page the user may not use) has none, but brings new content into the page frame or its body, and is left
  // to its requests and waiting texts.
  await page
    .locator(
      "h1:not([data-sweep-seen]), main [data-page-frame] > :not([data-sweep-seen]), main [data-page-body] > :not([data-sweep-seen])",
    )
    .first()
    .waitFor({ timeout: 4000 })
    .catch(() => undefined);
  await requests.quiet();
  await page
    .waitForFunction(
      (pattern) =>
        ![...document.querySelectorAll("main *")].some(
          (element) => element.childElementCount === 0 && new RegExp(pattern).test((element.textContent ?? "").trim()),
        ),
      WAITING_TEXT.source,
      { timeout: 10_000 },
    )
    .catch(() => undefined);
  await page.evaluate(() =>
    document
      .querySelectorAll("h1, main [data-page-frame] > *, main [data-page-body] > *")
      .forEach((element) => element.setAttribute("data-sweep-seen", "")),
  );
}

/**
 * Shows the page in `theme` at once: colour transitions are switched off first, since a busy machine may not finish a
 * page of them in time, and a check must read the colours the theme gives, not those on their way to it.
 * @param {import("playwright-core").Page} page
 * @param {string} theme
 */
async function showTheme(page, theme) {
  await page.evaluate(async (value) => {
    if (!document.getElementById("sweep-no-transitions")) {
      const style = document.createElement("style");
      style.id = "sweep-no-transitions";
      style.textContent = "*, *::before, *::after { transition: none !important; }";
      document.head.append(style);
    }
    document.documentElement.setAttribute("data-theme", value);
    for (const animation of document.getAnimations()) if (animation instanceof CSSTransition) animation.finish();
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  }, theme);
}

/**
 * Every finding on the page as drawn now: all of axe's rules and the outlines in the page's theme, then, switched to
 * the other theme, the colour rules and the outlines again (nothing else changes with the theme).
 * @param {import("playwright-core").Page} page
 * @param {import("./axe.mjs").AxeException[]} exceptions
 * @returns {Promise<SweepFailure[]>}
 */
async function checkBothThemes(page, exceptions) {
  const shown = new URL(page.url()).pathname;
  const first = (await page.getAttribute("html", "data-theme")) === "light" ? "light" : "dark";
  /** @type {SweepFailure[]} */
  const failures = [];
  for (const theme of [first, ...THEMES.filter((other) => other !== first)]) {
    if (theme !== first) await showTheme(page, theme);
    for (const finding of await findAxeViolations(page, exceptions, { coloursOnly: theme !== first })) {
      failures.push({
        page: shown,
        theme,
        rule: finding.rule,
        target: finding.target,
        detail: `${finding.html} — ${finding.summary}`,
      });
    }
    for (const outline of await findControlOutlineFailures(page)) {
      failures.push({
        page: shown,
        theme,
        rule: `${outline.kind} outline`,
        target: outline.selector,
        detail: `${outline.ratio}:1 ${outline.text}`,
      });
    }
  }
  return failures;
}

/**
 * Visits each path in the tab and checks it in both themes. `inApp` moves between the pages as the application's own
 * links do (one load of the interface for all of them); otherwise each path is loaded. A path that lands where an
 * earlier one did (a redirect) is checked once. Answers the findings, oldest first.
 * @param {import("playwright-core").Page} page
 * @param {string[]} paths
 * @param {{ exceptions: import("./axe.mjs").AxeException[], inApp?: boolean }} options
 * @returns {Promise<{ visited: string[], failures: SweepFailure[] }>}
 */
export async function sweepPages(page, paths, { exceptions, inApp = false }) {
  const requests = watchRequests(page);
  /** @type {string[]} */
  const visited = [];
  /** @type {SweepFailure[]} */
  const failures = [];
  for (const path of paths) {
    if (inApp && visited.length > 0) {
      await navigateInApp(page, path);
    } else {
      await page.goto(path);
    }
    await settle(page, requests).catch((error) => {
      throw new Error(`${path} did not finish drawing: ${error instanceof Error ? error.message : error}`);
    });
    const shown = new URL(page.url()).pathname;
    if (visited.includes(shown)) continue;
    visited.push(shown);
    failures.push(...(await checkBothThemes(page, exceptions)));
  }
  return { visited, failures };
}

/**
 * The in-application paths the signed-in user's navigation offers: the sidebar's and the account menu's links.
 * @param {import("playwright-core").Page} page
 */
export async function navigationPaths(page) {
  const links = () =>
    page.evaluate(() => [...document.querySelectorAll("a[href^='/app']")].map((link) => link.getAttribute("href") ?? ""));
  const sidebar = await links();
  await page.getByRole("button", { name: /^Account menu/ }).click();
  await page.locator("[data-profile-menu]").waitFor();
  const menu = await links();
  await page.keyboard.press("Escape");
  return new Set([...sidebar, ...menu].map((href) => href.replace(/[?#].*$/, "")));
}
