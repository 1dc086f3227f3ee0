// The stand-in's import rules, read from the source: the store (seed modules
// included) and the shared modules never import a route module, and a route
// module reaches another feature's code only through a shared module
// (src/shared/) or the store, never in another folder under routes/.
import assert from "node:assert/strict";
import { readFileSync, readdirSync } from "node:fs";
import path from "node:path";
import test from "node:test";
import { fileURLToPath } from "node:url";

const SRC = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../src");

// "from → to": why the import is allowed after all. Keep it empty.
const EXCEPTIONS = {};

function sourceFiles(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) return sourceFiles(full);
    return entry.name.endsWith(".mjs") ? [full] : [];
  });
}

const STATIC = /^[ \t]*(?:import|export)\b[^;]*?\bfrom\s*["']([^"']+)["']|^[ \t]*import\s*["']([^"']+)["']/gm;
const DYNAMIC = /\bimport\(\s*["']([^"']+)["']\s*\)/g;

/** Every relative import of the source tree as [from, to], both relative to src/. */
function importEdges() {
  const edges = [];
  for (const file of sourceFiles(SRC)) {
    const text = readFileSync(file, "utf8");
    const specifiers = [...text.matchAll(STATIC)]
      .map((match) => match[1] ?? match[2])
      .concat([...text.matchAll(DYNAMIC)].map((match) => match[1]));
    for (const specifier of specifiers) {
      if (!specifier.startsWith(".")) continue;
      edges.push(
        [path.relative(SRC, file), path.relative(SRC, path.resolve(path.dirname(file), specifier))].map((name) =>
          name.split(path.sep).join("/"),
        ),
      );
    }
  }
  return edges;
}

const isRoute = (module) => module.startsWith("routes/") && module.split("/").length > 2;
const featureOf = (module) => module.split("/")[1];

/** Why an import breaks the rules, or null. */
function violation(from, to) {
  if (!isRoute(to)) return null;
  if (from.startsWith("store/")) return "the store imports a route module";
  if (from.startsWith("shared/")) return "a shared module imports a route module";
  if (isRoute(from) && featureOf(from) !== featureOf(to))
    return "a route module imports another feature's module (move it to src/shared/)";
  return null;
}

test("the source tree is read (a changed layout must not leave the rules checking nothing)", () => {
  const edges = importEdges();
  assert.ok(
    edges.some(([from, to]) => from.startsWith("store/seed/") && to.startsWith("shared/")),
    "seed modules import shared modules",
  );
  assert.ok(
    edges.some(([from, to]) => isRoute(from) && to.startsWith("shared/")),
    "route modules import shared modules",
  );
  assert.ok(
    edges.some(([from, to]) => isRoute(from) && isRoute(to)),
    "route modules import their own feature's modules",
  );
});

test("seed and shared modules never import route modules; a feature's routes reach another feature only through shared modules", () => {
  const found = importEdges()
    .map(([from, to]) => [`${from} → ${to}`, violation(from, to)])
    .filter(([edge, why]) => why && !Object.hasOwn(EXCEPTIONS, edge))
    .map(([edge, why]) => `${edge}: ${why}`);
  assert.deepEqual(found, []);
});

test("every listed exception is still needed", () => {
  const edges = new Set(importEdges().map(([from, to]) => `${from} → ${to}`));
  assert.deepEqual(
    Object.keys(EXCEPTIONS).filter((edge) => !edges.has(edge)),
    [],
  );
});
