// @vitest-environment node
/**
 * The direction of imports between the layers of src/, read from the import
 * graph of every source file (tests included):
 * - lib/ is the core: it imports neither components/ nor features/;
 * - components/ holds shared pieces: they import no feature, except the
 *   application shell in components/layout/, which puts the features together;
 * - a feature imports another feature only through the modules made shared
 *   (SHARED_FEATURE_MODULES), or through an exception listed below.
 */
import { readdirSync, readFileSync } from "node:fs";
import { dirname, join, posix, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { parseSync } from "vite";

const SRC = dirname(fileURLToPath(import.meta.url));

/** Modules of one feature that every other feature may import (paths below src/, no extension). */
const SHARED_FEATURE_MODULES = [
  // The businesses and the personal workspace, read and edited across the application.
  "features/businesses/businessesApi",
  "features/businesses/PersonalWorkspace",
  // Projects, templates and subcontractors, read by the projects, templates, accuracy, calendar and subcontractor pages.
  "features/field-notes/projectsApi",
  "features/project-templates/projectTemplatesApi",
  "features/subcontractors/subcontractorsApi",
  // The field reports and photos of a project, shown on the projects page.
  "features/field-forms/ProjectFieldLinks",
  "features/field-forms/ProjectPhotos",
  "features/field-forms/ProjectSubmittedReports",
  // The account wrappers and the native session end (the settings page's own password change).
  "features/auth/authApi",
  "features/auth/nativeSession",
  "features/auth/PasswordInput",
  "features/auth/signOut",
  // Calendar synchronisation of projects, leads and events.
  "features/calendar/sync/",
  // The calendar endpoints and records (the equipment page and the dashboard read reservations and the agenda).
  "features/calendar/calendarApi",
  // The reminder control of the event editor and the lead follow-ups.
  "features/calendar/ReminderControl",
  // The notification switch among the calendar page header's actions.
  "features/field-forms/ChatNotifications",
  // The chat people of a business and their right to start direct messages (the employees page switches it).
  "features/field-forms/chat/chatApi",
  // Who is assigned to a project (the employees page edits it, the form assignment offers its people).
  "features/employees/api/projectAssignmentsApi",
  // The update check of the desktop client, offered on the settings page too.
  "features/updater/NativeUpdateProvider",
  // The company-logo field of a business, also used by the finance documents.
  "features/settings/CompanyLogoUpload",
  // The workspace's users (documents access, chat) and the timekeeping records and week view (projects' job sites, settings' class codes).
  "features/timekeeping/workspaceUsersApi",
  "features/timekeeping/timekeepingApi",
  "features/timekeeping/WeeklyTimesheet",
  // The money formatter of the finance records, also used by the timesheets' payroll figures.
  "features/finance/types",
  // The command-center items, read by the leads page for its lead follow-ups.
  "features/command-center/commandCenterApi",
  // The intelligence summary, read by the dashboard under the same key.
  "features/intelligence/intelligenceApi",
  // The leads, read by the dashboard for its follow-ups.
  "features/leads/leadsApi",
  // The report editor, also shown read-only by the dashboard's report review.
  "features/field-forms/ReportEditor",
  // The star rating of a review, drawn by the landing page and the console's review moderation.
  "features/start/ReviewStars",
];

/**
 * Imports of another feature's private modules that exist today: [importing
 * feature, imported module]. Each is a debt to settle by making the module
 * shared or moving it to lib/; new ones are not added here.
 */
const CROSS_FEATURE_EXCEPTIONS: ReadonlyArray<readonly [string, string]> = [
  // The landing page counts its visits and sign-up clicks with the sign-up analytics.
  ["start", "features/auth/analytics"],
  // The landing page's head and links name the public site.
  ["start", "features/auth/legal"],
  // The maintenance notice holds its reminder while the mobile app is in the background.
  ["maintenance", "features/auth/mobileAppState"],
];

type Layer = { kind: "lib" | "components" | "shell" | "other" } | { kind: "feature"; name: string };

function layerOf(path: string): Layer {
  const [top, second] = path.split("/");
  if (top === "lib") return { kind: "lib" };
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

function isShared(target: string): boolean {
  return SHARED_FEATURE_MODULES.some((shared) => (shared.endsWith("/") ? target.startsWith(shared) : target === shared));
}

/** Why this import breaks the direction, or null when it keeps it. */
function violation(file: string, target: string): string | null {
  const from = layerOf(file);
  const to = layerOf(target);
  if (from.kind === "lib" && (to.kind === "feature" || to.kind === "components" || to.kind === "shell")) {
    return "lib/ imports neither components/ nor features/";
  }
  if (from.kind === "components" && to.kind === "feature") {
    return "components/ outside the application shell (components/layout/) imports no feature";
  }
  if (from.kind === "feature" && to.kind === "feature" && from.name !== to.name && !isShared(target)) {
    const listed = CROSS_FEATURE_EXCEPTIONS.some(([feature, module]) => feature === from.name && target === module);
    if (!listed) return "a feature imports another feature only through its shared modules";
  }
  return null;
}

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

  it("lists only exceptions that still exist", () => {
    const used = new Set(
      graph.flatMap(({ file, targets }) => {
        const from = layerOf(file);
        return from.kind === "feature" ? targets.map(({ target }) => `${from.name} ${target}`) : [];
      }),
    );
    const stale = CROSS_FEATURE_EXCEPTIONS.filter(([feature, module]) => !used.has(`${feature} ${module}`));
    expect(stale).toEqual([]);
  });

  it.each([
    ["lib/api.ts", "features/auth/authApi", "lib/ imports neither"],
    ["lib/api.ts", "components/Dialog", "lib/ imports neither"],
    ["lib/api.ts", "components/layout/AppShell", "lib/ imports neither"],
    ["components/Dialog.tsx", "features/auth/legal", "components/ outside"],
    ["components/layout/AppHeader.tsx", "features/auth/legal", null],
    ["features/leads/LeadsPage.tsx", "features/contacts/ContactsPage", "a feature imports another"],
    ["features/leads/LeadsPage.tsx", "features/businesses/businessesApi", null],
    ["features/leads/LeadsPage.tsx", "features/calendar/sync/leadSync", null],
    ["features/equipment/EquipmentPage.tsx", "features/calendar/calendarApi", null],
    ["features/equipment/EquipmentPage.tsx", "features/calendar/api/calendarApi", "a feature imports another"],
    ["features/leads/LeadsPage.tsx", "features/leads/api/leadsApi", null],
    ["features/start/StartPage.tsx", "features/auth/analytics", null],
    ["features/contacts/ContactsPage.tsx", "features/auth/analytics", "a feature imports another"],
    ["app/routes.tsx", "features/auth/ProtectedRoute", null],
  ])("judges %s importing %s", (file, target, reason) => {
    const verdict = violation(file, target);
    if (reason === null) expect(verdict).toBeNull();
    else expect(verdict).toContain(reason);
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
