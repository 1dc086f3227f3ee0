// @vitest-environment node
import type { BusinessList } from "@/records/businesses";
import {
  effectiveWorkspace,
  initialProjectViewState,
  projectViewReducer,
  resolveProjectView,
  type ProjectViewState,
} from "./projectView";
import { buildProjectGroups } from "@/features/field-notes/lib/projectGroups";
import { makeItem, makeProject } from "@/features/field-notes/lib/testRecords";

const businessList = {
  businesses: [{ id: 2 }, { id: 3 }],
  primary_business_id: 2,
  active_business_id: 2,
} as unknown as BusinessList;

const deck = makeProject({ id: 10, business_id: 2 });
const shed = makeProject({ id: 11, business_id: 3 });
const barn = makeProject({ id: 12, business_id: 2, archived_at: "2026-11-01T00:00:00Z" });
const foreign = makeProject({ id: 13, business_id: 9 });
const allProjects = [deck, shed, barn, foreign];

const state = (changes: Partial<ProjectViewState> = {}): ProjectViewState => ({ ...initialProjectViewState(null), ...changes });

describe("effectiveWorkspace", () => {
  it.each([
    [null, 2],
    ["all", "all"],
    [3, 3],
    [9, 2],
  ] as const)("choice %j gives %j", (choice, expected) => {
    expect(effectiveWorkspace(choice, businessList)).toBe(expected);
  });
  it("falls back to all without a primary business", () => {
    expect(effectiveWorkspace(null, { ...businessList, primary_business_id: null })).toBe("all");
  });
});

describe("resolveProjectView", () => {
  it.each([
    [
      "an address project of another business opens it",
      state(),
      11,
      { workspaceChoice: 3, activeProjectId: 11, showArchived: false, handledUrlProjectId: 11 },
      false,
    ],
    [
      "an archived address project switches to archived mode",
      state(),
      12,
      { workspaceChoice: 2, activeProjectId: 12, showArchived: true },
      false,
    ],
    [
      "an address id naming nothing is dropped",
      state({ workspaceChoice: 3, activeProjectId: 11 }),
      999,
      { workspaceChoice: null, activeProjectId: null, restored: true },
      true,
    ],
    ["a project of a lost business is dropped", state(), 13, { activeProjectId: null }, true],
    [
      "a stored project of the primary business stays",
      state({ activeProjectId: 10 }),
      null,
      { activeProjectId: 10, restored: true, showArchived: false },
      false,
    ],
    [
      "a stored archived project starts archived mode on the first pass",
      state({ activeProjectId: 12 }),
      null,
      { activeProjectId: 12, showArchived: true },
      false,
    ],
    [
      "a stored project outside the workspace is dropped",
      state({ activeProjectId: 11 }),
      null,
      { activeProjectId: null, workspaceChoice: null },
      false,
    ],
    ["a stored project that no longer exists is dropped", state({ activeProjectId: 77 }), null, { activeProjectId: null }, false],
    [
      "with every workspace any business's project stays",
      state({ workspaceChoice: "all", activeProjectId: 11 }),
      null,
      { activeProjectId: 11, workspaceChoice: "all" },
      false,
    ],
    ["a lost workspace choice is dropped", state({ workspaceChoice: 9 }), null, { workspaceChoice: null }, false],
  ])("%s", (_name, before, urlProjectId, expected, dropUrl) => {
    const { state: after, dropUrlProjectId } = resolveProjectView(before, { urlProjectId, businessList, allProjects });
    expect(after).toMatchObject(expected);
    expect(dropUrlProjectId).toBe(dropUrl);
  });

  it("applies an address project once, so later moves are not undone by refreshed lists", () => {
    const first = resolveProjectView(state(), { urlProjectId: 11, businessList, allProjects }).state;
    const moved = { ...first, showArchived: true };
    expect(resolveProjectView(moved, { urlProjectId: 11, businessList, allProjects }).state).toBe(moved);
  });

  it("keeps archived mode after the first pass and answers the same state when nothing changes", () => {
    const settled = resolveProjectView(state({ activeProjectId: 10 }), { urlProjectId: null, businessList, allProjects }).state;
    const again = resolveProjectView(settled, { urlProjectId: null, businessList, allProjects });
    expect(again.state).toBe(settled);
  });
});

describe("projectViewReducer", () => {
  it("opens a project of another business and returns to the workspace chosen before", () => {
    let current = state({ workspaceChoice: 2, restored: true });
    current = projectViewReducer(current, { type: "remember-workspace", workspace: 2 });
    current = projectViewReducer(current, { type: "open-project", project: shed });
    expect(current).toMatchObject({ workspaceChoice: 3, activeProjectId: 11, showArchived: false });
    current = projectViewReducer(current, { type: "all-projects", urlProjectId: 11 });
    expect(current).toMatchObject({ workspaceChoice: 2, activeProjectId: null, handledUrlProjectId: 11 });
  });

  it("forgets the remembered workspace when a workspace is chosen", () => {
    const current = projectViewReducer(state({ rememberedWorkspace: 2, activeProjectId: 10 }), {
      type: "choose-workspace",
      workspace: "all",
      urlProjectId: null,
    });
    expect(current).toMatchObject({ workspaceChoice: "all", rememberedWorkspace: null, activeProjectId: null });
  });

  it("opens a card's project, or the legacy group of its business", () => {
    const [legacy] = buildProjectGroups([makeItem({ id: 1, project_id: null, project_name: "Old Shop", business_id: 3 })], []);
    const opened = projectViewReducer(state(), {
      type: "open-group",
      group: legacy,
      project: null,
      workspace: 2,
      urlProjectId: null,
    });
    expect(opened).toMatchObject({
      workspaceChoice: 3,
      selectedGroupKey: "Old Shop",
      activeProjectId: null,
      rememberedWorkspace: 2,
    });
    const [deckGroup] = buildProjectGroups([], [barn]);
    expect(
      projectViewReducer(opened, { type: "open-group", group: deckGroup, project: barn, workspace: 3, urlProjectId: null }),
    ).toMatchObject({
      activeProjectId: 12,
      showArchived: true,
      selectedGroupKey: null,
    });
  });

  it("returns to a business's overview keeping archived mode", () => {
    expect(
      projectViewReducer(state({ showArchived: true, activeProjectId: 12 }), { type: "overview-of", businessId: 2 }),
    ).toMatchObject({
      workspaceChoice: 2,
      activeProjectId: null,
      showArchived: true,
    });
  });
});
