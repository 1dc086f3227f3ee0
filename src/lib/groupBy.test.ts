// @vitest-environment node
import { describe, expect, it } from "vitest";
import { groupBy } from "./groupBy";

describe("groupBy", () => {
  it("keeps the items' order within a group and the keys in the order first met", () => {
    const groups = groupBy(["b1", "a1", "b2", "c1", "a2"], (word) => word[0]);
    expect([...groups]).toEqual([
      ["b", ["b1", "b2"]],
      ["a", ["a1", "a2"]],
      ["c", ["c1"]],
    ]);
  });

  it("leaves out items without a key and groups those keyed null", () => {
    const tasks = [
      { id: 1, project: 7 },
      { id: 2, project: null },
      { id: 3, project: undefined },
      { id: 4, project: null },
    ];
    const groups = groupBy(tasks, (task) => task.project);
    expect([...groups.keys()]).toEqual([7, null]);
    expect(groups.get(null)?.map((task) => task.id)).toEqual([2, 4]);
  });
});
