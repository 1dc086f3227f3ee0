// @vitest-environment node
import { fixtureItems, fixtureProjects } from "@/features/field-notes/testing/testProjectsService";
import { itemsInWorkspace, projectsInView } from "./workspaceLists";

// Projects 10, 11 (business 2), 12 (business 3), 13 (business 2, archived); item 103 has no project.
const projects = fixtureProjects();
const items = fixtureItems();
const ids = (rows: readonly { id: number }[]) => rows.map((row) => row.id);

describe("workspace lists taken from every workspace's lists", () => {
  it.each([
    [2, false, [10, 11]],
    [2, true, [13]],
    ["all", false, [10, 11, 12]],
    [3, true, []],
  ] as const)("projects of %s, archived mode %s", (scope, showArchived, expected) => {
    expect(ids(projectsInView(projects, scope, showArchived))).toEqual(expected);
  });

  it.each([
    // An archived project's items stay out of an active list; items without a project are never archived.
    [2, false, [100, 101, 102, 103]],
    [2, true, [100, 101, 102, 103, 105]],
    ["all", false, [100, 101, 102, 103, 104]],
    [3, false, [104]],
  ] as const)("items of %s, archived included %s, in the list's order", (scope, includeArchived, expected) => {
    expect(ids(itemsInWorkspace(items, projects, scope, includeArchived))).toEqual(expected);
  });
});
