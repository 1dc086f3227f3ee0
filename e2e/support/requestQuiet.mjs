// Follows a tab's requests, so that a check can wait until the page has its
// answers without loading it again (a load-state wait only sees a page load).
/**
 * Counts the tab's open requests from now on.
 * @param {import("playwright-core").Page} page
 */
export function watchRequests(page) {
  // The requests themselves, not a count: one already open when the watch began ends without having been seen.
  /** @type {Set<import("playwright-core").Request>} */
  const open = new Set();
  let lastChange = Date.now();
  const started = (/** @type {import("playwright-core").Request} */ request) => {
    open.add(request);
    lastChange = Date.now();
  };
  const ended = (/** @type {import("playwright-core").Request} */ request) => {
    if (open.delete(request)) lastChange = Date.now();
  };
  page.on("request", started);
  page.on("requestfinished", ended);
  page.on("requestfailed", ended);
  return {
    /** Resolves once no request has been open for `quietMs` (the polls of a page leave such gaps), or after `limitMs`. */
    async quiet(quietMs = 300, limitMs = 10_000) {
      const until = Date.now() + limitMs;
      while (Date.now() < until && (open.size > 0 || Date.now() - lastChange < quietMs)) await page.waitForTimeout(50);
    },
  };
}

/**
 * Moves the tab to `path` as the application's own links do: one load of the interface serves every page.
 * @param {import("playwright-core").Page} page
 * @param {string} path
 */
export function navigateInApp(page, path) {
  return page.evaluate((target) => {
    history.pushState(null, "", target);
    dispatchEvent(new PopStateEvent("popstate"));
  }, path);
}
