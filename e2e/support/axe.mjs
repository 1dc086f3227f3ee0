// axe-core inside a page of the built interface: the WCAG 2.1 A and AA rules,
// their serious and critical findings, less the listed exceptions (a name or a
// structure the product fixes word for word, each with its reason).
import { readFile } from "node:fs/promises";
import { createRequire } from "node:module";

const AXE_SCRIPT = createRequire(import.meta.url).resolve("axe-core/axe.min.js");
const WCAG_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"];
// The rules among them whose outcome depends on the colours alone: all that a change of theme can change.
const COLOUR_RULES = ["color-contrast", "link-in-text-block"];
const COUNTED_IMPACTS = ["serious", "critical"];

/** @type {Promise<string> | undefined} */
let axeSource;

/**
 * A finding axe may keep making and the test accepts, with why.
 * @typedef {{ rule: string, page: RegExp, selector: string, reason: string }} AxeException
 */

/**
 * A finding that counts.
 * @typedef {{ rule: string, impact: string, target: string, html: string, summary: string }} AxeFinding
 */

/**
 * Runs axe over the whole page as it is drawn now: every WCAG 2.1 A and AA rule, or with `coloursOnly` the colour
 * rules alone (for the same page in another theme). Answers the serious and critical findings, one per element,
 * except those of an exception whose rule is the finding's, whose page pattern matches the tab's path and whose
 * selector matches the element.
 *
 * @param {import("playwright-core").Page} page
 * @param {AxeException[]} [exceptions]
 * @param {{ coloursOnly?: boolean }} [options]
 * @returns {Promise<AxeFinding[]>}
 */
export async function findAxeViolations(page, exceptions = [], { coloursOnly = false } = {}) {
  // Evaluated rather than added as a script element, so no content policy of the page stands in its way.
  if (!(await page.evaluate(() => "axe" in window))) await page.evaluate(await (axeSource ??= readFile(AXE_SCRIPT, "utf8")));
  const path = new URL(page.url()).pathname;
  const excused = exceptions.filter((exception) => exception.page.test(path)).map(({ rule, selector }) => ({ rule, selector }));
  return page.evaluate(
    async ({ runOnly, impacts, excused }) => {
      // The script above put it on the window, where the checker cannot see it.
      const axe = /** @type {typeof import("axe-core")} */ (Reflect.get(window, "axe"));
      const { violations } = await axe.run(document, { runOnly, resultTypes: ["violations"] });
      /** @type {AxeFinding[]} */
      const findings = [];
      for (const violation of violations) {
        for (const node of violation.nodes) {
          const impact = node.impact ?? violation.impact ?? "";
          if (!impacts.includes(impact)) continue;
          const selector = String(node.target[0]);
          const element = document.querySelector(selector);
          if (excused.some((exception) => exception.rule === violation.id && element?.matches(exception.selector))) continue;
          findings.push({
            rule: violation.id,
            impact,
            target: selector,
            html: node.html.replace(/\s+/g, " ").slice(0, 200),
            summary: (node.failureSummary ?? "").replace(/\s+/g, " ").slice(0, 300),
          });
        }
      }
      return findings;
    },
    {
      runOnly: /** @type {import("axe-core").RunOnly} */ (
        coloursOnly ? { type: "rule", values: COLOUR_RULES } : { type: "tag", values: WCAG_TAGS }
      ),
      impacts: COUNTED_IMPACTS,
      excused,
    },
  );
}
