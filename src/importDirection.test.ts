// @vitest-environment node
/**
 * The layers of src/ and the direction of imports between them, read from the
 * import graph of every source file (tests included; test/importGraph.ts):
 * - lib/ is the core: it imports none of the layers above it;
 * - records/ holds the records several features read (the service's
 *   resources with their keys, fetchers, options, hooks and writes): it imports only lib/;
 * - components/ holds shared pieces: they import lib/ and records/ but no
 *   feature, except the application shell in components/layout/, which puts
 *   the features together;
 * - a feature imports another feature only through the services listed in
 *   CROSS_FEATURE_SERVICES, and no circle of imports runs between features,
 *   nor between the sub-areas of one feature, its shared folders (components/,
 *   hooks/, lib/, api/, testing/) and the files at its top; a test may reach
 *   into any area of its feature.
 */
import { dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { areaCircles, featureCircles, layerOf, readImportGraph } from "./test/importGraph";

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

describe("import direction", () => {
  const graph = readImportGraph(SRC);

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
});
