// The accessibility sweep of every page one kind of user may open, shared by the
// per-role files so that each runs on its own (a sweep takes a minute or more).
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { navigationPaths, sweepPages } from "./accessibilitySweep.mjs";
import { consoleSectionPaths, routeTablePages } from "./pageRoutes.mjs";
import { usePage } from "./pageFixture.mjs";
import { DEMO_MEMBER, DEMO_OWNER } from "./service.mjs";

const OPERATOR = { email: "operator@velmora.test", password: DEMO_OWNER.password };

/**
 * What axe may report and the test accepts: names the product fixes word for word, which axe's label-in-name rule
 * would have start with the control's visible text.
 * @type {import("./axe.mjs").AxeException[]}
 */
export const SWEEP_EXCEPTIONS = [
  {
    rule: "label-content-name-mismatch",
    page: /^\/app\/projects$/,
    selector: 'button[aria-label^="Open project "]:not([aria-label^="Open project task "])',
    reason:
      'The projects overview: "Each group is a card button whose accessible name is "Open project " followed by the group name".',
  },
  {
    rule: "label-content-name-mismatch",
    page: /^\/app\/leads$/,
    selector: 'button[aria-label^="Expand lead "], button[aria-label^="Collapse lead "]',
    reason:
      'The lead card\'s summary row: "a toggle button covering the left part, with the accessible name "Expand" or "Collapse" + " lead " + customer name".',
  },
  {
    rule: "label-content-name-mismatch",
    page: /^\/app\/projects$/,
    selector: 'button[aria-label^="Save task "]',
    reason: 'A member\'s task progress: ""Save changes" (accessible name "Save task <title>"; …)".',
  },
  {
    rule: "label-content-name-mismatch",
    page: /^\/app(\/calendar)?$/,
    selector: 'button[aria-label^="Open project task "]',
    reason:
      'The project task card: "Main button: accessible name "Open project task <name>"", its text the title, status and hours.',
  },
];

const ROUTES = routeTablePages();

/** The shell's pages `account` may open: those without an area guard, and the guarded ones its navigation offers. */
async function openableAppPaths(browser, account) {
  await browser.open("/app", account);
  await browser.page.locator("main h1").first().waitFor();
  const offered = await navigationPaths(browser.page);
  return ROUTES.app.filter((route) => !route.guarded || offered.has(route.path)).map((route) => route.path);
}

/**
 * One line per kind of finding, with how many elements show it, so that a failure reads as a short list.
 * @param {import("./accessibilitySweep.mjs").SweepFailure[]} failures
 */
export function failureLines(failures) {
  /** @type {Map<string, number>} */
  const counts = new Map();
  for (const failure of failures) {
    const line = `${failure.page} (${failure.theme}) ${failure.rule}: ${failure.target} — ${failure.detail}`;
    counts.set(line, (counts.get(line) ?? 0) + 1);
  }
  return [...counts].map(([line, count]) => (count > 1 ? `${count}× ${line}` : line));
}

/** The accounts whose pages the sweeps visit; the operator's also take in the console's sections. */
export const SWEEP_ROLES = {
  owner: { role: "the owner", account: DEMO_OWNER, withConsole: false },
  employee: { role: "an employee", account: DEMO_MEMBER, withConsole: false },
  operator: { role: "the operator", account: OPERATOR, withConsole: true },
};

/**
 * The sweep of every page `kind` of user may open (a key of SWEEP_ROLES), as one suite with a fresh stand-in.
 * @param {keyof typeof SWEEP_ROLES} kind
 */
export function describeRoleSweep(kind) {
  const { role, account, withConsole } = SWEEP_ROLES[kind];
  describe(`axe-core and control outlines on every page, as ${role}`, () => {
    const browser = usePage({ fresh: "file" });

    it("finds nothing serious on any page it may open, in either appearance", async () => {
      const paths = [...(await openableAppPaths(browser, account)), ...(withConsole ? consoleSectionPaths() : [])];
      const { visited, failures } = await sweepPages(browser.page, paths, { exceptions: SWEEP_EXCEPTIONS, inApp: true });
      assert.ok(visited.length >= 5, `visited ${visited}`);
      assert.deepEqual(failureLines(failures), []);
    });
  });
}
