// The page frame measured in a browser tab: what runs past a page's column at
// the widths the interface is laid out for, and where each page starts, over
// every route a signed-in user may open.
import assert from "node:assert/strict";
import { navigateInApp, watchRequests } from "./requestQuiet.mjs";

export const WIDTHS = [1024, 1280, 1600];
const HEIGHT = 900;

// Pages reached from elsewhere than the sidebar: the account menu, the dashboard's first-run choice.
const OTHER_ROUTES = ["/app/settings", "/app/announcements", "/app/feedback", "/app/sample"];
export const CONSOLE_ROUTES = [
  "/console",
  "/console/announcements",
  "/console/reviews",
  "/console/customers",
  "/console/deletion-requests",
  "/console/improvements",
];

/**
 * What runs past the page's column at the window's present width, measured in the page: the document and
 * the main column scrolling sideways, any visible element outside the frame's content box, any box that
 * clips its own text without an ellipsis. Not counted: what sits inside a box that scrolls or clips by
 * design (a wide table in its own scroll container, a truncated line), fixed layers (dialogs, toasts,
 * the scroll-to-top button) and visually hidden text for screen readers.
 */
function measureOverflow() {
  const problems = [];
  const describe = (element) => {
    const label = element.getAttribute("aria-label") ?? element.textContent?.trim().slice(0, 40) ?? "";
    return `${element.tagName.toLowerCase()}${element.className && typeof element.className === "string" ? `.${element.className.split(/\s+/).slice(0, 3).join(".")}` : ""} "${label}"`;
  };
  const root = document.scrollingElement;
  if (root.scrollWidth > root.clientWidth) problems.push(`document scrolls sideways: ${root.scrollWidth} > ${root.clientWidth}`);
  const main = document.querySelector("main");
  if (!main) return ["no main column"];
  if (main.scrollWidth > main.clientWidth + 1)
    problems.push(`main column scrolls sideways: ${main.scrollWidth} > ${main.clientWidth}`);
  const frame = main.querySelector("[data-page-frame]");
  if (!frame) return [...problems, "no page frame"];
  const frameBox = frame.getBoundingClientRect();
  const frameStyle = getComputedStyle(frame);
  const left = frameBox.left + parseFloat(frameStyle.paddingLeft) - 1;
  const right = frameBox.right - parseFloat(frameStyle.paddingRight) + 1;
  const mainBox = main.getBoundingClientRect();
  if (frameBox.right > mainBox.right + 1) problems.push(`frame ends at ${frameBox.right}, past the column's ${mainBox.right}`);

  const clipsOrScrolls = (style) => style.overflowX !== "visible";
  const walk = (element) => {
    const style = getComputedStyle(element);
    if (style.display === "none" || style.visibility === "hidden" || style.position === "fixed") return;
    const box = element.getBoundingClientRect();
    // Screen-reader-only text is a clipped box of 1 px.
    if (style.position === "absolute" && box.width <= 1 && box.height <= 1) return;
    if (box.width > 0 && box.height > 0 && (box.right > right || box.left < left)) {
      problems.push(
        `${describe(element)} spans ${Math.round(box.left)}–${Math.round(box.right)}, outside ${Math.round(left)}–${Math.round(right)}`,
      );
      return;
    }
    if (clipsOrScrolls(style)) {
      const scrolls = style.overflowX === "auto" || style.overflowX === "scroll";
      const cut = !scrolls && style.textOverflow !== "ellipsis" && element.scrollWidth > element.clientWidth + 1;
      // A clipping box whose text runs past it loses that text; one with an ellipsis says so.
      if (cut && element.childElementCount === 0 && element.textContent.trim() !== "")
        problems.push(`${describe(element)} cuts its text`);
      return;
    }
    for (const child of element.children) walk(child);
  };
  for (const child of frame.children) walk(child);
  return problems;
}

/**
 * Where the page starts from the window's left: its header's title, or on a page without a header its first
 * block (a page may set its own title inside a card, which is where it starts).
 */
function pageInset() {
  const frame = document.querySelector("main [data-page-frame]");
  const heading = frame?.querySelector("[data-page-header] h1");
  const first =
    heading ??
    [...(frame?.querySelector("[data-page-body]")?.children ?? [])].find((child) => child.getBoundingClientRect().width > 0);
  return first ? Math.round(first.getBoundingClientRect().left) : null;
}

/**
 * Moves the tab to `path` through the application's own navigation (the tab has the interface loaded) and waits
 * until its page has drawn past its loading line.
 *
 * @param {import("playwright-core").Page} page
 * @param {string} path
 * @param {ReturnType<typeof watchRequests>} requests
 */
async function visit(page, path, requests) {
  if (new URL(page.url()).pathname === path) {
    await page.locator("main [data-page-frame]").first().waitFor();
  } else {
    // The page drawn so far is marked, so that the wait below is for the next one's content.
    await page.evaluate(() =>
      document
        .querySelectorAll("main [data-page-frame] > *, main [data-page-body] > *")
        .forEach((child) => child.setAttribute("data-frame-seen", "")),
    );
    await navigateInApp(page, path);
    // A page brings a frame of its own; sections sharing one (the console's) replace what is in its body.
    await page
      .locator("main [data-page-frame] > :not([data-frame-seen]), main [data-page-body] > :not([data-frame-seen])")
      .first()
      .waitFor({ timeout: 4000 })
      .catch(() => undefined);
  }
  await page
    .waitForFunction(() => !document.querySelector("main [role=status]")?.textContent?.match(/^(Loading|Checking)\b/), null, {
      timeout: 5000,
    })
    .catch(() => undefined);
  // Some pages keep polling: a short quiet spell is enough for their first answers to have drawn.
  await requests.quiet(500, 2000);
}

/**
 * The routes the signed-in user's sidebar offers, with the ones reached otherwise.
 *
 * @param {import("playwright-core").Page} page
 * @returns {Promise<string[]>}
 */
export async function sidebarRoutes(page) {
  const menu = page.getByRole("navigation", { name: "Main Menu" });
  await menu.waitFor();
  const linked = await menu
    .locator("a[href]")
    .evaluateAll((links) => links.map((link) => new URL(/** @type {HTMLAnchorElement} */ (link).href).pathname));
  return [...new Set([...linked, ...OTHER_ROUTES])];
}

/**
 * Visits every route, measures it at every width and fails on anything that runs past its column or on a
 * page that starts elsewhere than the others at the same width.
 *
 * @param {import("playwright-core").Page} page
 * @param {string[]} routes
 */
export async function assertFramed(page, routes) {
  const problems = [];
  /** @type {Record<number, Record<string, number | null>>} */
  const insets = Object.fromEntries(WIDTHS.map((width) => [width, {}]));
  const requests = watchRequests(page);
  for (const route of routes) {
    await page.setViewportSize({ width: WIDTHS[0], height: HEIGHT });
    await visit(page, route, requests);
    for (const width of WIDTHS) {
      await page.setViewportSize({ width, height: HEIGHT });
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      for (const problem of await page.evaluate(measureOverflow)) problems.push(`${route} at ${width}: ${problem}`);
      insets[width][route] = await page.evaluate(pageInset);
    }
  }
  assert.deepEqual(problems, []);
  for (const [width, byRoute] of Object.entries(insets)) {
    assert.equal(new Set(Object.values(byRoute)).size, 1, `page insets at ${width} px: ${JSON.stringify(byRoute)}`);
  }
}
