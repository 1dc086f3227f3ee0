/**
 * A small fake of the service for the projects page's tests: lists answered
 * from fixtures by path and query, writes recorded and answered by handlers.
 */
import { json } from "@/test/fakeApi";
import type { Project, ProjectItem } from "@/records/projects";
import { makeItem, makeProject } from "../lib/testRecords";

export interface SentRequest {
  method: string;
  path: string;
  body: unknown;
}

export const OWNER = { id: 1, email: "Owner@Example.com", full_name: "Owner", role: "admin", is_owner: true, permissions: null };

export const BUSINESS_LIST = {
  businesses: [
    { id: 2, name: "Summit Roofing", icon: "SR", color: "#2f6f9f", timezone: "America/Denver", is_personal: false },
    { id: 3, name: "Canyon Remodeling", icon: "CR", color: "#b5652b", timezone: "America/Phoenix", is_personal: false },
  ],
  primary_business_id: 2,
  active_business_id: 2,
};

export function fixtureProjects(): Project[] {
  return [
    makeProject({ id: 10, business_id: 2, name: "Deck", start_date: "2026-03-01" }),
    makeProject({ id: 11, business_id: 2, name: "Library", project_type: "contract", calendar_sync_state: '{"a":1}' }),
    makeProject({ id: 12, business_id: 3, name: "Shed" }),
    makeProject({ id: 13, business_id: 2, name: "Barn", archived_at: "2026-11-01T00:00:00Z" }),
  ];
}

export function fixtureItems(): ProjectItem[] {
  return [
    makeItem({
      id: 100,
      business_id: 2,
      project_id: 10,
      project_name: "Deck",
      title: "Frame",
      estimated_hours: 4,
      scheduled_start: "2026-03-02",
      scheduled_finish: "2026-03-02",
      manual_start: "2026-03-02",
      is_manually_constrained: true,
    }),
    makeItem({
      id: 101,
      business_id: 2,
      project_id: 10,
      project_name: "Deck",
      title: "Paint",
      estimated_hours: "6",
      is_completed: true,
    }),
    makeItem({ id: 102, business_id: 2, project_id: 11, project_name: "Library", category: "timeline", item_date: "2099-01-05" }),
    makeItem({ id: 103, business_id: 2, project_id: null, project_name: "Old Shop", title: "Sweep" }),
    makeItem({ id: 104, business_id: 3, project_id: 12, project_name: "Shed", title: "Frame", estimated_hours: 8 }),
    makeItem({ id: 105, business_id: 2, project_id: 13, project_name: "Barn", title: "Frame", estimated_hours: 2 }),
  ];
}

export type WriteHandler = (body: unknown, fixtures: { projects: Project[]; items: ProjectItem[] }) => Response;

export interface ServiceFixtures {
  projects: Project[];
  items: ProjectItem[];
  businesses: typeof BUSINESS_LIST;
}

/** Installs the fake on window.fetch; answers the list of requests sent. `prepare` may change the fixtures first. */
export function installProjectsService(writes: Record<string, WriteHandler> = {}, prepare?: (fixtures: ServiceFixtures) => void) {
  const sent: SentRequest[] = [];
  const projects = fixtureProjects();
  const items = fixtureItems();
  const businesses = structuredClone(BUSINESS_LIST);
  prepare?.({ projects, items, businesses });
  const scoped = <T extends { business_id: number }>(rows: T[], query: URLSearchParams, archivedOf: (row: T) => boolean) => {
    const business = query.get("business_id");
    const archived = query.get("include_archived") === "true";
    return rows.filter((row) => (business === null || row.business_id === Number(business)) && (archived || !archivedOf(row)));
  };
  const archivedIds = () => new Set(projects.filter((project) => project.archived_at).map((project) => project.id));
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const url = new URL(String(input));
    const path = url.pathname.replace(/^\/api\/v1/, "");
    const method = init.method ?? "GET";
    const body = typeof init.body === "string" ? JSON.parse(init.body) : undefined;
    sent.push({ method, path: path + url.search, body });
    if (method !== "GET") {
      const handler = writes[`${method} ${path}`];
      return handler ? handler(body, { projects, items }) : json(404, { detail: "Not found" });
    }
    switch (path) {
      case "/auth/me":
        return json(200, OWNER);
      case "/businesses":
        return json(200, businesses);
      case "/field-notes/projects":
        return json(
          200,
          scoped(projects, url.searchParams, (project) => project.archived_at !== null),
        );
      case "/field-notes":
        return json(
          200,
          scoped(items, url.searchParams, (item) => archivedIds().has(item.project_id ?? 0)),
        );
      case "/field-notes/sections":
        return writes["GET /field-notes/sections"]?.(undefined, { projects, items }) ?? json(200, []);
      case "/subcontractors":
        return json(200, []);
      case "/project-templates":
        return json(200, [{ id: 7, business_id: 2, name: "Standard Reroof", archived_at: null, sections: [] }]);
      default:
        if (path.startsWith("/subcontractors/project/")) return json(200, []);
        return writes[`GET ${path}`]?.(undefined, { projects, items }) ?? json(404, { detail: "Not found" });
    }
  });
  return { sent, writes: () => sent.filter((request) => request.method !== "GET") };
}
