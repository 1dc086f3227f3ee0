import { getApiBaseUrl } from "@/lib/api";
import { projectsApi } from "./projectsApi";
import { projectTemplatesApi } from "@/records/projectTemplates";
import { subcontractorsApi } from "@/records/subcontractors";

const fetchMock = vi.fn<(url: string, init: RequestInit) => Promise<Response>>();

beforeEach(() => {
  fetchMock.mockReset().mockImplementation(async () => new Response("[]", { status: 200 }));
  vi.stubGlobal("fetch", fetchMock);
});
afterEach(() => vi.unstubAllGlobals());

async function sent(call: () => Promise<unknown>) {
  await call();
  const [url, init] = fetchMock.mock.calls[0];
  return {
    path: url.slice(getApiBaseUrl().length),
    method: init.method ?? "GET",
    body: init.body === undefined ? undefined : JSON.parse(String(init.body)),
  };
}

describe("list queries", () => {
  it.each([
    [() => projectsApi.getProjects("all", false), "/field-notes/projects"],
    [() => projectsApi.getProjects(), "/field-notes/projects"],
    [() => projectsApi.getProjects(12), "/field-notes/projects?business_id=12"],
    [() => projectsApi.getProjects(7, false), "/field-notes/projects?business_id=7"],
    [() => projectsApi.getProjects("all", true), "/field-notes/projects?include_archived=true"],
    [() => projectsApi.getProjects(12, true), "/field-notes/projects?business_id=12&include_archived=true"],
    [() => projectsApi.getProjectItems(), "/field-notes"],
    [() => projectsApi.getProjectItems(3, true), "/field-notes?business_id=3&include_archived=true"],
    [() => projectsApi.getProjectSections("all", true), "/field-notes/sections?include_archived=true"],
    [() => projectTemplatesApi.getProjectTemplates("all"), "/project-templates"],
    [() => projectTemplatesApi.getProjectTemplates(12, true), "/project-templates?business_id=12&include_archived=true"],
    [() => subcontractorsApi.getSubcontractors("all", true), "/subcontractors?include_archived=true"],
    [() => subcontractorsApi.getSubcontractors(7, true), "/subcontractors?business_id=7&include_archived=true"],
  ])("request %#: %s", async (call, path) => {
    expect(await sent(call)).toEqual({ path, method: "GET", body: undefined });
  });
});

describe("writes", () => {
  it.each([
    [
      () =>
        projectsApi.createProjectItem({
          business_id: 2,
          project_id: 5,
          project_name: "A",
          category: "materials",
          title: "Nails",
          notes: null,
          estimated_hours: null,
          actual_hours: null,
          item_date: null,
          item_time: null,
        }),
      "POST",
      "/field-notes",
      {
        business_id: 2,
        project_id: 5,
        project_name: "A",
        category: "materials",
        title: "Nails",
        notes: null,
        estimated_hours: null,
        actual_hours: null,
        item_date: null,
        item_time: null,
      },
    ],
    [() => projectsApi.updateProjectItem(9, { is_completed: true }), "PATCH", "/field-notes/9", { is_completed: true }],
    [() => projectsApi.deleteProjectItem(9), "DELETE", "/field-notes/9", undefined],
    [
      () => projectsApi.createProject({ business_id: 2, name: "Deck", project_type: "service" }),
      "POST",
      "/field-notes/projects",
      { business_id: 2, name: "Deck", project_type: "service" },
    ],
    [() => projectsApi.updateProject(4, { name: "Porch" }), "PATCH", "/field-notes/projects/4", { name: "Porch" }],
    [() => projectsApi.generateProjectSchedule(4), "POST", "/field-notes/projects/4/schedule", undefined],
    [() => projectsApi.archiveProject(4), "DELETE", "/field-notes/projects/4", undefined],
    [() => projectsApi.getProjectDeletionImpact(4), "GET", "/field-notes/projects/4/deletion-impact", undefined],
    [() => projectsApi.hardDeleteProject(4), "DELETE", "/field-notes/projects/4/hard-delete", undefined],
    [() => projectsApi.restoreProject(4), "POST", "/field-notes/projects/4/restore", undefined],
    [
      () => projectsApi.createProjectSection({ project_id: 4, title: "Punch list" }),
      "POST",
      "/field-notes/sections",
      { project_id: 4, title: "Punch list" },
    ],
    [() => projectsApi.updateProjectSection(6, { is_visible: false }), "PATCH", "/field-notes/sections/6", { is_visible: false }],
    [() => projectsApi.deleteProjectSection(5, 0), "DELETE", "/field-notes/sections/5?expected_item_count=0", undefined],
    [
      () => projectsApi.reorderSectionItems(4, "materials", [3, 1]),
      "PUT",
      "/field-notes/projects/4/categories/materials/order",
      { item_ids: [3, 1] },
    ],
    [
      () => projectsApi.reorderSectionItems(4, "custom_a/../b?x", [1]),
      "PUT",
      "/field-notes/projects/4/categories/custom_a%2F..%2Fb%3Fx/order",
      { item_ids: [1] },
    ],
    [
      () => projectsApi.reorderProjectSections(4, ["timeline", "custom_1"]),
      "PUT",
      "/field-notes/projects/4/sections/order",
      { categories: ["timeline", "custom_1"] },
    ],
    [
      () => projectsApi.unlockTask(8, null, "2026-03-02"),
      "PATCH",
      "/field-notes/tasks/8/unlock",
      { expected_manual_start: null, expected_manual_finish: "2026-03-02" },
    ],
    [
      () => projectTemplatesApi.createProjectFromTemplate(3, { name: "Kitchen" }),
      "POST",
      "/project-templates/3/create-project",
      { name: "Kitchen" },
    ],
    [
      () => projectTemplatesApi.saveProjectAsTemplate({ project_id: 4, name: "Deck Template" }),
      "POST",
      "/project-templates/from-project",
      { project_id: 4, name: "Deck Template" },
    ],
    [
      () =>
        projectTemplatesApi.updateTemplateTask(11, { title: "Frame", notes: null, estimated_hours: 0, default_checked: false }),
      "PATCH",
      "/project-templates/tasks/11",
      { title: "Frame", notes: null, estimated_hours: 0, default_checked: false },
    ],
    [() => projectTemplatesApi.deleteTemplateTask(11), "DELETE", "/project-templates/tasks/11", undefined],
    [() => projectTemplatesApi.deleteProjectTemplatePermanently(3), "DELETE", "/project-templates/3/permanent", undefined],
    [() => subcontractorsApi.getProjectSubcontractors(5), "GET", "/subcontractors/project/5", undefined],
    [() => subcontractorsApi.setProjectSubcontractors(5, []), "PUT", "/subcontractors/project/5", { subcontractor_ids: [] }],
  ])("request %#: %s %s", async (call, method, path, body) => {
    expect(await sent(call)).toEqual({ path, method, body });
  });

  it("passes a refusal on as the service's message", async () => {
    fetchMock.mockImplementation(
      async () => new Response(JSON.stringify({ detail: "Members cannot change projects." }), { status: 403 }),
    );
    await expect(projectsApi.updateProject(4, { name: "X" })).rejects.toMatchObject({
      status: 403,
      message: "Members cannot change projects.",
    });
  });
});
