// @vitest-environment node
import { parseProjectId } from "./parseProjectId";
import { buildProjectGroups, groupCountLine, groupKindLine } from "./projectGroups";
import { makeItem, makeProject } from "./testRecords";

describe("parseProjectId", () => {
  it.each([
    ["12", 12],
    [" 7 ", 7],
    ["1e2", 100],
    ["0x10", 16],
    ["0", null],
    ["-3", null],
    ["1.5", null],
    ["2.5", null],
    ["abc", null],
    ["", null],
    [null, null],
    ["99999999999999999999", null],
  ])("%j gives %j", (text, expected) => {
    expect(parseProjectId(text)).toBe(expected);
  });
});

describe("buildProjectGroups", () => {
  const deck = makeProject({ id: 1, name: "Deck" });
  const roof = makeProject({ id: 2, name: "Roof", project_type: "contract", status: "on_hold" });

  it("keeps the service's project order, then legacy groups by first item, and makes a group of an unknown project id", () => {
    const items = [
      makeItem({ id: 10, project_id: null, project_name: "Old Shop", business_id: 3 }),
      makeItem({ id: 11, project_id: 2, project_name: "Roof" }),
      makeItem({ id: 12, project_id: 1, project_name: "Deck" }),
      makeItem({ id: 13, project_id: null, project_name: "Old Shop", business_id: 3 }),
      makeItem({ id: 14, project_id: 9, project_name: "Gone" }),
    ];
    const groups = buildProjectGroups(items, [deck, roof]);
    expect(groups.map((group) => [group.id, group.name, group.items.map((item) => item.id)])).toEqual([
      [1, "Deck", [12]],
      [2, "Roof", [11]],
      [null, "Old Shop", [10, 13]],
      [9, "Gone", [14]],
    ]);
    expect(groups[2].businessId).toBe(3);
    expect(groups[2].project).toBeUndefined();
  });

  it("keeps a project without items and never makes an empty legacy group", () => {
    expect(buildProjectGroups([], [deck]).map((group) => group.id)).toEqual([1]);
    expect(buildProjectGroups([], [])).toEqual([]);
  });

  it.each([
    [
      "service project with one open task",
      deck,
      [makeItem({ id: 1, project_id: 1 })],
      "Service · In Progress",
      "1 Task · 0 Complete",
    ],
    [
      "service project without tasks",
      deck,
      [makeItem({ id: 1, project_id: 1, category: "materials" })],
      "Service · In Progress",
      "0 Tasks · 0 Complete",
    ],
    [
      "contract project counts timeline items",
      roof,
      [
        makeItem({ id: 1, project_id: 2, category: "timeline", is_completed: true }),
        makeItem({ id: 2, project_id: 2, category: "timeline" }),
        makeItem({ id: 3, project_id: 2 }),
      ],
      "Contract · On Hold",
      "2 Timeline Items · 1 Complete",
    ],
  ])("card lines: %s", (_name, project, items, kind, count) => {
    const [group] = buildProjectGroups(items, [project]);
    expect(groupKindLine(group)).toBe(kind);
    expect(groupCountLine(group)).toBe(count);
  });

  it("labels a legacy group as project work", () => {
    const [group] = buildProjectGroups([makeItem({ id: 1, project_id: null, project_name: "Old" })], []);
    expect(groupKindLine(group)).toBe("Project Work");
  });
});
