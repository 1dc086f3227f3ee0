// The set-up every browser-page file shares, as one call at the top of its
// describe(): the browser, the stand-in back to its seed, a tab per test, the
// tab's errors, sign-in and teardown.
//
//   describe("contacts page", () => {
//     const browser = usePage();
//     let page;
//     beforeEach(() => ({ page } = browser));
//
//     it("creates a contact", async () => {
//       await browser.open("/app/contacts");
//       …
//       assert.deepEqual(browser.pageErrors, []);
//     });
//   });
import { after, afterEach, before, beforeEach } from "node:test";
import { launchBrowser, signInBrowser, signInPage } from "./browser.mjs";
import { DEMO_OWNER, apiSignIn, clearFaults, resetService } from "./service.mjs";

/**
 * Registers the hooks of a browser-page suite and answers its handle. Call it first in the
 * describe() body: the suite's own hooks then run after these, so a test's own set-up finds the
 * stand-in reset and its tab open.
 *
 * Options:
 * - `fresh`: what each test gets of its own.
 *   "tab" (default): one browser context for the suite and a tab per test (its own session storage,
 *   so its own sign-in), closed after the test with the local storage emptied.
 *   "context": a browser context per test, for tests that sign in or change the whole context.
 *   "file": nothing: one context and tab for the suite, each test going on from the last one's state.
 * - `reset`: when the stand-in goes back to its seed: before each test ("test", the default) or once
 *   before the suite ("suite", the only choice with "file").
 * - `now`: the instant (ISO 8601 text) the stand-in's seed is made for.
 * - `signIn`: an account signed in before each test (before the suite with "file"), its token placed
 *   in the tab ("tab") or the context ("context", "file"); the token is `token`.
 * - `apiSignIn`: an account signed in through the API alone before each test (nothing is placed in
 *   the tab); its token, for the test's own calls to the service, is `apiToken`.
 * - `viewport`, `timezoneId`, `fullBrowser`: as launchBrowser takes them.
 * - `permissions`: browser permissions granted to the context ("clipboard-read", …).
 *
 * Every test ends with the stand-in's faults cleared, so a failed test leaves none to the next. What
 * the suite opens besides (openTab, openBrowser) is closed with the tab: after the test, or after the
 * suite with "file".
 */
export function usePage(options = {}) {
  const { fresh = "tab", now, signIn, apiSignIn: apiAccount, viewport, timezoneId, fullBrowser, permissions = [] } = options;
  const reset = options.reset ?? (fresh === "file" ? "suite" : "test");
  if (!["tab", "context", "file"].includes(fresh)) {
    throw new Error(`usePage: fresh is "tab", "context" or "file", not "${fresh}".`);
  }
  if (!["test", "suite"].includes(reset) || (fresh === "file" && reset === "test")) {
    throw new Error(`usePage: reset is "test" or "suite" ("suite" with fresh "file"), not "${reset}".`);
  }
  let browser = null;
  let tab = null;
  let token;
  let apiToken;
  let errors = { console: [], page: [] };
  let extras = [];

  async function openBrowser() {
    browser = await launchBrowser({ viewport, timezoneId, fullBrowser });
    if (permissions.length > 0) await browser.context.grantPermissions(permissions);
  }

  function watch(page) {
    const seen = { console: [], page: [] };
    page.on("console", (message) => {
      if (message.type() === "error") seen.console.push(message.text());
    });
    page.on("pageerror", (error) => {
      seen.console.push(String(error));
      seen.page.push(String(error));
    });
    errors = seen;
  }

  async function startWith(page) {
    tab = page;
    watch(tab);
    if (signIn) token = await handle.signIn(signIn);
  }

  /** Closes what the test opened besides the suite's own tab and browser. */
  async function closeExtras() {
    const opened = extras;
    extras = [];
    await Promise.all(opened.map((extra) => extra.close().catch(() => undefined)));
  }

  const handle = {
    /** The browser context the test's tab lives in. */
    get context() {
      return browser.context;
    },
    /** The test's tab. */
    get page() {
      return tab;
    },
    /** The tab's console errors and uncaught exceptions, oldest first. */
    get consoleErrors() {
      return errors.console;
    },
    /** The tab's uncaught exceptions alone. */
    get pageErrors() {
      return errors.page;
    },
    /** The token of the `signIn` account. */
    get token() {
      return token;
    },
    /** The token of the `apiSignIn` account. */
    get apiToken() {
      return apiToken;
    },
    /**
     * Signs `account` in through the API and places its token in `target` before its next page
     * load, as a sign-in that was not remembered leaves it. `target` is a tab or a context: by
     * default the test's tab ("tab") or the suite's context ("context", "file"). Answers the token.
     */
    signIn(account = DEMO_OWNER, target = fresh === "tab" ? tab : browser.context) {
      return target === browser.context ? signInBrowser(target, account) : signInPage(target, account);
    },
    /** Signs `account` in (the demo owner by default) and opens `path` in the test's tab; answers the token. */
    async open(path, account = DEMO_OWNER) {
      const signedIn = await handle.signIn(account);
      await tab.goto(path);
      return signedIn;
    },
    /** A further tab in the context, signed in as `account` when given; closed with the test's own tab. */
    async openTab(account) {
      const page = await browser.context.newPage();
      extras.push(page);
      if (account) await signInPage(page, account);
      return page;
    },
    /**
     * A further browser context ({context, page, consoleErrors}), signed in as `account` when given;
     * closed with the test's own tab.
     */
    async openBrowser(account) {
      const other = await launchBrowser({ viewport, timezoneId, fullBrowser });
      extras.push(other);
      if (account) await signInBrowser(other.context, account);
      return other;
    },
  };

  const perTest = fresh !== "file";
  before(async () => {
    if (reset === "suite") await resetService(now);
    if (fresh !== "context") await openBrowser();
    if (fresh === "file") await startWith(browser.page);
  });
  beforeEach(async () => {
    if (reset === "test") await resetService(now);
    if (apiAccount) apiToken = await apiSignIn(apiAccount);
    if (fresh === "tab") await startWith(await browser.context.newPage());
    if (fresh === "context") {
      await openBrowser();
      await startWith(browser.page);
    }
  });
  afterEach(async () => {
    await clearFaults();
    if (perTest) await closeExtras();
    if (fresh === "tab") {
      await tab?.evaluate(() => localStorage.clear()).catch(() => undefined);
      await tab?.close();
    }
    if (fresh === "context") {
      await browser?.close();
      browser = null;
    }
  });
  after(async () => {
    if (!perTest) await closeExtras();
    await browser?.close();
  });
  return handle;
}
