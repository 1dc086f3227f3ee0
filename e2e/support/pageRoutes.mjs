// The pages of the interface, read from its route table (src/app/routes.tsx) and
// the console's sections, so that a sweep over every page follows the table
// instead of a copy of it. Redirects are left out: they land on another page.
import { readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

/**
 * The text of each top-level `{ … }` entry of the array literal that the declaration `name` assigns.
 * @param {string} text
 * @param {string} name
 */
function arrayEntries(text, name) {
  const declared = text.indexOf(`${name}`);
  if (declared < 0) throw new Error(`No array ${name} in the route table.`);
  const start = text.indexOf("= [", declared) + 2;
  /** @type {string[]} */
  const entries = [];
  let depth = 0;
  let entryStart = -1;
  for (let index = start + 1; index < text.length; index += 1) {
    const character = text[index];
    if (character === "{") {
      if (depth === 0) entryStart = index;
      depth += 1;
    } else if (character === "}") {
      depth -= 1;
      if (depth === 0) entries.push(text.slice(entryStart, index + 1));
    } else if (character === "]" && depth === 0) break;
  }
  return entries;
}

/**
 * A page of the route table.
 * @typedef {{ path: string, guarded: boolean }} RoutePage
 */

/**
 * The pages of the route table: those outside the application shell (the sign-in and account pages, the landing
 * page) and those inside it under /app, each saying whether an area guard stands before it.
 * @returns {{ outside: string[], app: RoutePage[] }}
 */
export function routeTablePages() {
  const text = readFileSync(path.join(repoRoot, "src/app/routes.tsx"), "utf8");
  const pageOf = (/** @type {string} */ entry) => {
    if (/<Navigate\b/.test(entry)) return null;
    const index = /\bindex: true\b/.test(entry);
    const named = /\bpath: "([^"]+)"/.exec(entry)?.[1];
    return index || named !== undefined ? { path: index ? "" : String(named), guarded: /\bguarded\(/.test(entry) } : null;
  };
  const app = arrayEntries(text, "export const appChildRoutes")
    .map(pageOf)
    .filter((page) => page !== null)
    .map((page) => ({ ...page, path: page.path ? `/app/${page.path}` : "/app" }));
  const outside = arrayEntries(text, "export const appRoutes")
    .map(pageOf)
    .filter((page) => page !== null && page.path.startsWith("/") && !/^\/(app|console)\b/.test(page.path))
    .map((page) => /** @type {RoutePage} */ (page).path);
  if (app.length === 0 || outside.length === 0) throw new Error("The route table's pages could not be read.");
  return { outside, app };
}

/** The console's sections, Mission Control first, as its section list gives them. */
export function consoleSectionPaths() {
  const text = readFileSync(path.join(repoRoot, "src/features/console/lib/consoleSections.ts"), "utf8");
  const home = /CONSOLE_HOME = "([^"]+)"/.exec(text)?.[1];
  const sections = [...text.matchAll(/\bpath: "(\/console[^"]*)"/g)].map((match) => match[1]);
  if (!home || sections.length === 0) throw new Error("The console's sections could not be read.");
  return [home, ...sections];
}
