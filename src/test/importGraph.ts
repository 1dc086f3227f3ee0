/**
 * The import graph of src/ as the import test reads it: every source file
 * (tests included) with the modules of src/ it imports, the layer each path
 * belongs to, and the circles of imports between features and between the
 * areas of one feature.
 */
import { readdirSync, readFileSync } from "node:fs";
import { join, posix, sep } from "node:path";
import { parseSync } from "vite";

export type Layer = { kind: "lib" | "records" | "components" | "shell" | "other" } | { kind: "feature"; name: string };

export function layerOf(path: string): Layer {
  const [top, second] = path.split("/");
  if (top === "lib") return { kind: "lib" };
  if (top === "records") return { kind: "records" };
  if (top === "components") return { kind: second === "layout" ? "shell" : "components" };
  if (top === "features" && second) return { kind: "feature", name: second };
  return { kind: "other" };
}

function sourceFiles(root: string): string[] {
  return readdirSync(root, { recursive: true, encoding: "utf8" })
    .filter((file) => /\.(ts|tsx)$/.test(file) && !file.endsWith(".d.ts"))
    .map((file) => file.split(sep).join("/"))
    .sort();
}

/** Every module specifier the file names: static imports, re-exports and dynamic imports of a literal. */
export function importedSpecifiers(file: string, source: string): string[] {
  const { module, errors } = parseSync(file, source);
  if (errors.length > 0) throw new Error(`${file} does not parse: ${errors[0].message}`);
  const specifiers = module.staticImports.map((entry) => entry.moduleRequest.value);
  for (const entry of module.staticExports) {
    for (const item of entry.entries) if (item.moduleRequest) specifiers.push(item.moduleRequest.value);
  }
  for (const entry of module.dynamicImports) {
    const literal = /^\s*(["'`])([^"'`]+)\1\s*$/.exec(source.slice(entry.moduleRequest.start, entry.moduleRequest.end));
    if (literal) specifiers.push(literal[2]);
  }
  return [...new Set(specifiers)];
}

/** The imported module as a path below src/ without extension, or null for a package. */
export function resolveInSrc(file: string, specifier: string): string | null {
  if (specifier.startsWith("@/")) return posix.normalize(specifier.slice(2));
  if (!specifier.startsWith(".")) return null;
  return posix.normalize(posix.join(posix.dirname(file), specifier)).replace(/\.(ts|tsx)$/, "");
}

export type ImportGraph = ReadonlyArray<{ file: string; targets: ReadonlyArray<{ target: string }> }>;

/** A test, or a helper that only tests use. */
const isTestCode = (path: string) => /\.test\.tsx?$/.test(path) || path.split("/").includes("testing");

/** The unit a file belongs to for the circle checks, or null when it is outside them. */
type UnitOf = (path: string) => string | null;

/** The folders of a feature that its sub-areas share, as its files at the top do. */
const SHARED_FOLDERS = new Set(["components", "hooks", "lib", "api", "testing"]);

const featureOf: UnitOf = (path) => {
  const layer = layerOf(path);
  return layer.kind === "feature" ? layer.name : null;
};

/**
 * "feature/area" for a file of a sub-area, "feature (shared)" for the folders the areas share, and
 * "feature (top)" for the files at the feature's top: the pages and public paths, which put the areas together.
 */
const areaOf: UnitOf = (path) => {
  const [top, feature, folder, ...rest] = path.split("/");
  if (top !== "features" || !feature || !folder) return null;
  if (rest.length === 0) return `${feature} (top)`;
  return SHARED_FOLDERS.has(folder) ? `${feature} (shared)` : `${feature}/${folder}`;
};

/** For each unit, the units it imports (one feature's areas with one another only), with the imports that tie them. */
function unitTies(graph: ImportGraph, unitOf: UnitOf): Map<string, Map<string, string[]>> {
  const ties = new Map<string, Map<string, string[]>>();
  const sameFeature = (a: string, b: string) => a.split(/[/ ]/)[0] === b.split(/[/ ]/)[0];
  for (const { file, targets } of graph) {
    const from = unitOf(file);
    // What a test reaches for says nothing of how the feature's code is built.
    if (from === null || (unitOf === areaOf && isTestCode(file))) continue;
    for (const { target } of targets) {
      // A stylesheet is not code that could import back.
      const to = target.endsWith(".css") ? null : unitOf(target);
      if (to === null || to === from) continue;
      if (unitOf === areaOf && !sameFeature(from, to)) continue;
      const byUnit = ties.get(from) ?? new Map<string, string[]>();
      byUnit.set(to, [...(byUnit.get(to) ?? []), `src/${file} -> src/${target}`]);
      ties.set(from, byUnit);
    }
  }
  return ties;
}

/** How many file-to-file imports a circle shows for each step. */
const SHOWN_TIES = 3;

/**
 * Every circle of imports between units (features, or one feature's areas),
 * told once for each group of units that reach one another: the shortest way
 * from the group's first unit back to it, then each file-to-file import that
 * ties one unit to the next.
 */
function circles(graph: ImportGraph, unitOf: UnitOf): string[] {
  const ties = unitTies(graph, unitOf);
  const next = (feature: string) => [...(ties.get(feature)?.keys() ?? [])].sort();
  const reachable = (start: string) => {
    const seen = new Set<string>();
    const queue = [start];
    while (queue.length > 0) {
      for (const feature of next(queue.shift()!)) {
        if (!seen.has(feature)) queue.push(feature);
        seen.add(feature);
      }
    }
    return seen;
  };
  const wayBack = (start: string): string[] | null => {
    const cameFrom = new Map<string, string>();
    const queue = [start];
    while (queue.length > 0 && !cameFrom.has(start)) {
      const feature = queue.shift()!;
      for (const following of next(feature)) {
        if (cameFrom.has(following)) continue;
        cameFrom.set(following, feature);
        queue.push(following);
      }
    }
    if (!cameFrom.has(start)) return null;
    const way = [start];
    for (let feature = cameFrom.get(start)!; feature !== start; feature = cameFrom.get(feature)!) way.unshift(feature);
    return [start, ...way];
  };
  const told = new Set<string>();
  const found: string[] = [];
  for (const start of [...ties.keys()].sort()) {
    if (told.has(start)) continue;
    const way = wayBack(start);
    if (way === null) continue;
    for (const feature of reachable(start)) if (reachable(feature).has(start)) told.add(feature);
    const links = way.slice(1).flatMap((feature, index) => {
      const imports = ties.get(way[index])!.get(feature)!;
      const more = imports.length > SHOWN_TIES ? [`  … and ${imports.length - SHOWN_TIES} more`] : [];
      return [...imports.slice(0, SHOWN_TIES).map((tie) => `  ${tie}`), ...more];
    });
    found.push([way.join(" → "), ...links].join("\n"));
  }
  return found;
}

export const featureCircles = (graph: ImportGraph) => circles(graph, featureOf);
export const areaCircles = (graph: ImportGraph) => circles(graph, areaOf);

/** Every source file below `root` with the modules of src/ it imports. */
export function readImportGraph(root: string) {
  return sourceFiles(root).map((file) => {
    const specifiers = importedSpecifiers(file, readFileSync(join(root, file), "utf8"));
    const targets = specifiers.flatMap((specifier) => {
      const target = resolveInSrc(file, specifier);
      return target === null ? [] : [{ specifier, target }];
    });
    return { file, targets };
  });
}
