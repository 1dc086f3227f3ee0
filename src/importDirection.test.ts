// @vitest-environment node
/**
 * The layers of src/ and the direction of imports between them, read from the
 * import graph of every source file (tests included):
 * - lib/ is the core: it imports none of the layers above it;
 * - records/ holds the records several features read (the service's
 *   resources with their keys, fetchers, options and hooks): it imports only lib/;
 * - components/ holds shared pieces: they import lib/ and records/ but no
 *   feature, except the application shell in components/layout/, which puts
 *   the features together;
 * - a feature imports another feature only through the services listed in
 *   CROSS_FEATURE_SERVICES, and no circle of imports runs between features,
 *   nor between the sub-areas of one feature (its folders other than
 *   components/, hooks/, lib/, api/ and testing/, which its areas share).
 */
import { readdirSync, readFileSync } from "node:fs";
import { dirname, join, posix, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { parseSync } from "vite";

const SRC = dirname(fileURLToPath(import.meta.url));

/**
 * What one feature offers the others (paths below src/, no extension; a path
 * ending in "/" stands for the folder). A record that several features read
 * belongs in records/, a shared piece of interface in components/.
 */
const CROSS_FEATURE_SERVICES = [
  // The calendar synchronisation: the projects and leads pages put their dates in the external calendars through it.
  "features/calendar/sync/",
  // The reminder control of the event editor, also offered by the lead follow-ups.
  "features/calendar/ReminderControl",
  // The report editor, also shown read-only by the dashboard's report review.
  "features/field-forms/ReportEditor",
  // A project's form links, photos and submitted reports, shown on the projects page.
  "features/field-forms/ProjectFieldLinks",
  "features/field-forms/ProjectPhotos",
  "features/field-forms/ProjectSubmittedReports",
  // The chat notification switch among the calendar page header's actions.
  "features/field-forms/ChatNotifications",
  // The password change and the session end that follows it, offered by the settings page as by the sign-in pages.
  "features/auth/authApi",
  "features/auth/signOut",
];

type Layer = { kind: "lib" | "records" | "components" | "shell" | "other" } | { kind: "feature"; name: string };

function layerOf(path: string): Layer {
  const [top, second] = path.split("/");
  if (top === "lib") return { kind: "lib" };
  if (top === "records") return { kind: "records" };
  if (top === "components") return { kind: second === "layout" ? "shell" : "components" };
  if (top === "features" && second) return { kind: "feature", name: second };
  return { kind: "other" };
}

function sourceFiles(): string[] {
  return readdirSync(SRC, { recursive: true, encoding: "utf8" })
    .filter((file) => /\.(ts|tsx)$/.test(file) && !file.endsWith(".d.ts"))
    .map((file) => file.split(sep).join("/"))
    .sort();
}

/** Every module specifier the file names: static imports, re-exports and dynamic imports of a literal. */
function importedSpecifiers(file: string, source: string): string[] {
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
function resolveInSrc(file: string, specifier: string): string | null {
  if (specifier.startsWith("@/")) return posix.normalize(specifier.slice(2));
  if (!specifier.startsWith(".")) return null;
  return posix.normalize(posix.join(posix.dirname(file), specifier)).replace(/\.(ts|tsx)$/, "");
}

function isService(target: string): boolean {
  return CROSS_FEATURE_SERVICES.some((service) => (service.endsWith("/") ? target.startsWith(service) : target === service));
}

/** Why this import breaks the direction, or null when it keeps it. */
function violation(file: string, target: string): string | null {
  const from = layerOf(file);
  const to = layerOf(target);
  if (from.kind === "lib" && to.kind !== "lib" && to.kind !== "other") {
    return "lib/ imports neither records/, components/ nor features/";
  }
  if (from.kind === "records" && to.kind !== "lib" && to.kind !== "records" && to.kind !== "other") {
    return "records/ imports only lib/";
  }
  if (from.kind === "components" && to.kind === "feature") {
    return "components/ outside the application shell (components/layout/) imports no feature";
  }
  if (from.kind === "feature" && to.kind === "feature" && from.name !== to.name && !isService(target)) {
    return "a feature imports another feature only through its services (CROSS_FEATURE_SERVICES)";
  }
  return null;
}

type ImportGraph = ReadonlyArray<{ file: string; targets: ReadonlyArray<{ target: string }> }>;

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

const featureCircles = (graph: ImportGraph) => circles(graph, featureOf);
const areaCircles = (graph: ImportGraph) => circles(graph, areaOf);

describe("import direction", () => {
  const graph = sourceFiles().map((file) => {
    const specifiers = importedSpecifiers(file, readFileSync(join(SRC, file), "utf8"));
    const targets = specifiers.flatMap((specifier) => {
      const target = resolveInSrc(file, specifier);
      return target === null ? [] : [{ specifier, target }];
    });
    return { file, targets };
  });

  it("reads the import graph of every source file", () => {
    expect(graph.length).toBeGreaterThan(100);
    expect(graph.find((node) => node.file === "app/routes.tsx")?.targets.length).toBeGreaterThan(10);
  });

  it("keeps every import in its direction", () => {
    const offending = graph.flatMap(({ file, targets }) =>
      targets.flatMap(({ specifier, target }) => {
        const reason = violation(file, target);
        return reason ? [`src/${file} imports "${specifier}" (src/${target}): ${reason}`] : [];
      }),
    );
    expect(offending).toEqual([]);
  });

  it("lets no circle of imports run between features", () => {
    expect(featureCircles(graph)).toEqual([]);
  });

  it("lets no circle of imports run between the areas of a feature", () => {
    expect(areaCircles(graph)).toEqual([]);
  });

  it("lists only services that another feature uses", () => {
    const used = graph.flatMap(({ file, targets }) => {
      const from = layerOf(file);
      return targets.filter(({ target }) => {
        const to = layerOf(target);
        return from.kind === "feature" && to.kind === "feature" && to.name !== from.name;
      });
    });
    const unused = CROSS_FEATURE_SERVICES.filter((service) =>
      used.every(({ target }) => (service.endsWith("/") ? !target.startsWith(service) : target !== service)),
    );
    expect(unused).toEqual([]);
  });

  it.each([
    ["lib/api.ts", "features/auth/authApi", "lib/ imports neither"],
    ["lib/api.ts", "records/businesses", "lib/ imports neither"],
    ["lib/api.ts", "components/Dialog", "lib/ imports neither"],
    ["lib/api.ts", "components/layout/AppShell", "lib/ imports neither"],
    ["records/businesses.ts", "lib/api", null],
    ["records/projects/projectAssignments.ts", "records/projects/projectsApi", null],
    ["records/businesses.test.ts", "test/fakeApi", null],
    ["records/leads/leadsApi.ts", "features/leads/lib/leadVocabulary", "records/ imports only lib/"],
    ["records/calendar/calendarApi.ts", "components/Dialog", "records/ imports only lib/"],
    ["records/calendar/calendarApi.ts", "components/layout/AppShell", "records/ imports only lib/"],
    ["components/Dialog.tsx", "features/auth/legal", "components/ outside"],
    ["components/BusinessBadge.tsx", "records/businesses", null],
    ["components/layout/AppHeader.tsx", "features/auth/legal", null],
    ["components/layout/AppShell.tsx", "features/announcements/AnnouncementsPage", null],
    ["features/leads/LeadsPage.tsx", "features/contacts/ContactsPage", "a feature imports another"],
    ["features/leads/LeadsPage.tsx", "records/businesses", null],
    ["features/leads/LeadsPage.tsx", "features/calendar/sync/leadSync", null],
    ["features/leads/LeadsPage.tsx", "features/leads/leadsApi", null],
    ["features/equipment/EquipmentPage.tsx", "records/calendar", null],
    ["features/equipment/EquipmentPage.tsx", "features/calendar/calendarApi", "a feature imports another"],
    ["features/equipment/EquipmentPage.tsx", "features/calendar/api/calendarProjects", "a feature imports another"],
    ["features/start/StartPage.tsx", "features/auth/analytics", "a feature imports another"],
    ["features/dashboard/widgets/ReportReviewDialog.tsx", "features/field-forms/ReportEditor", null],
    [
      "features/dashboard/widgets/ReportReviewDialog.tsx",
      "features/field-forms/reports/ReportEditor",
      "a feature imports another",
    ],
    ["app/routes.tsx", "features/auth/ProtectedRoute", null],
  ])("judges %s importing %s", (file, target, reason) => {
    const verdict = violation(file, target);
    if (reason === null) expect(verdict).toBeNull();
    else expect(verdict).toContain(reason);
  });

  const node = (file: string, ...targets: string[]) => ({ file, targets: targets.map((target) => ({ target })) });

  it.each([
    ["no feature imports another", [node("features/a/A.ts", "lib/api", "records/projects")], []],
    ["imports one way only", [node("features/a/A.ts", "features/b/B"), node("features/b/B.ts", "features/c/C")], []],
    [
      "a feature's own files import each other",
      [node("features/a/A.ts", "features/a/lib/x"), node("features/a/lib/x.ts", "features/a/A")],
      [],
    ],
    [
      "two features import each other",
      [
        node("features/field-notes/Page.tsx", "features/calendar/sync/calendarSynchronization"),
        node("features/calendar/Grid.tsx", "features/field-notes/projectsApi"),
        node("features/calendar/Panel.tsx", "features/field-notes/projectsApi"),
      ],
      [
        [
          "calendar → field-notes → calendar",
          "  src/features/calendar/Grid.tsx -> src/features/field-notes/projectsApi",
          "  src/features/calendar/Panel.tsx -> src/features/field-notes/projectsApi",
          "  src/features/field-notes/Page.tsx -> src/features/calendar/sync/calendarSynchronization",
        ].join("\n"),
      ],
    ],
    [
      "a circle through three features, told once",
      [node("features/a/A.ts", "features/b/B"), node("features/b/B.ts", "features/c/C"), node("features/c/C.ts", "features/a/A")],
      [
        [
          "a → b → c → a",
          "  src/features/a/A.ts -> src/features/b/B",
          "  src/features/b/B.ts -> src/features/c/C",
          "  src/features/c/C.ts -> src/features/a/A",
        ].join("\n"),
      ],
    ],
    [
      "many imports tie one feature to the next",
      [1, 2, 3, 4, 5].map((n) => node(`features/a/A${n}.ts`, "features/b/B")).concat(node("features/b/B.ts", "features/a/A1")),
      [
        [
          "a → b → a",
          "  src/features/a/A1.ts -> src/features/b/B",
          "  src/features/a/A2.ts -> src/features/b/B",
          "  src/features/a/A3.ts -> src/features/b/B",
          "  … and 2 more",
          "  src/features/b/B.ts -> src/features/a/A1",
        ].join("\n"),
      ],
    ],
  ])("finds the circles between features when %s", (_case, graph, circles) => {
    expect(featureCircles(graph)).toEqual(circles);
  });

  it.each([
    [
      "areas that import only shared folders",
      [node("features/f/a/A.ts", "features/f/lib/x"), node("features/f/b/B.ts", "features/f/components/C")],
      [],
    ],
    [
      "the page imports its areas",
      [node("features/f/Page.tsx", "features/f/a/A", "features/f/b/B"), node("features/f/a/A.ts", "features/f/b/B")],
      [],
    ],
    [
      "two areas import each other",
      [node("features/f/a/components/A.tsx", "features/f/b/lib/y"), node("features/f/b/lib/y.ts", "features/f/a/lib/x")],
      [
        [
          "f/a → f/b → f/a",
          "  src/features/f/a/components/A.tsx -> src/features/f/b/lib/y",
          "  src/features/f/b/lib/y.ts -> src/features/f/a/lib/x",
        ].join("\n"),
      ],
    ],
    [
      "a shared folder imports an area that imports it back",
      [node("features/f/lib/x.ts", "features/f/a/A"), node("features/f/a/A.ts", "features/f/lib/x")],
      [
        [
          "f (shared) → f/a → f (shared)",
          "  src/features/f/lib/x.ts -> src/features/f/a/A",
          "  src/features/f/a/A.ts -> src/features/f/lib/x",
        ].join("\n"),
      ],
    ],
    [
      "an area imports the page that puts it together",
      [node("features/f/Page.tsx", "features/f/a/A"), node("features/f/a/A.ts", "features/f/Page")],
      [
        [
          "f (top) → f/a → f (top)",
          "  src/features/f/Page.tsx -> src/features/f/a/A",
          "  src/features/f/a/A.ts -> src/features/f/Page",
        ].join("\n"),
      ],
    ],
    [
      "a test of one area reaches into another, or a stylesheet at the top",
      [
        node("features/f/a/A.test.ts", "features/f/b/B"),
        node("features/f/b/B.ts", "features/f/a/A", "features/f/Page.css"),
        node("features/f/Page.tsx", "features/f/b/B"),
      ],
      [],
    ],
    [
      "areas of two features, which the feature check covers",
      [node("features/f/a/A.ts", "features/g/b/B"), node("features/g/b/B.ts", "features/f/a/A")],
      [],
    ],
  ])("finds the circles between a feature's areas when %s", (_case, graph, found) => {
    expect(areaCircles(graph)).toEqual(found);
  });

  it.each([
    ["features/leads/LeadsPage.tsx", "../../lib/api", "lib/api"],
    ["features/leads/LeadsPage.tsx", "@/components/form", "components/form"],
    ["features/leads/LeadsPage.tsx", "./LeadCard.tsx", "features/leads/LeadCard"],
    ["features/leads/LeadsPage.tsx", "react", null],
  ])("resolves %s's import %s", (file, specifier, target) => {
    expect(resolveInSrc(file, specifier)).toBe(target);
  });

  it("finds static, re-exported, type-only and literal dynamic imports, not comments", () => {
    const source = [
      'import { a } from "./a";',
      'import type { B } from "@/b";',
      'import "./side-effect.css";',
      'export { c } from "../c";',
      'export * from "./d";',
      'const e = () => import("./e");',
      "const f = (name: string) => import(name);",
      '// import { g } from "./g";',
      'const text = "import h from \\"./h\\"";',
      "export const J = <div />;",
    ].join("\n");
    expect(importedSpecifiers("x.tsx", source).sort()).toEqual(["../c", "./a", "./d", "./e", "./side-effect.css", "@/b"]);
  });
});
