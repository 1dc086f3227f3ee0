// @vitest-environment node
import type { ProjectAssignment, ProjectWithAssignments } from "@/records/projects";
import { isTicked, saveProjectChoices } from "./projectChoices";

const ME = "sso|crew 01/ana";
const entry = (auth_user_id: string, assigned: boolean): ProjectAssignment => ({ auth_user_id, name: auth_user_id, assigned });
const project = (id: number, assignments: ProjectAssignment[]) =>
  ({
    id,
    name: `Project ${id}`,
    business_id: 2,
    status: "active",
    archived_at: null,
    assignments,
  }) as unknown as ProjectWithAssignments;

describe("how a box is ticked", () => {
  const PROJECTS = [
    project(9, [entry("someone", true), entry(ME, true)]),
    project(3, [entry("someone", true)]), // the member has no access to its business
    project(5, [entry(ME, false)]),
  ];

  it.each([
    // [project index, choices, ticked]
    [0, {}, true],
    [2, {}, false],
    [0, { 9: false }, false],
    [2, { 5: true }, true],
    [1, {}, false],
    [2, { 9: false }, false],
  ])("project #%i with choices %o is ticked: %s", (index, choices, ticked) => {
    expect(isTicked(PROJECTS[index], choices, ME)).toBe(ticked);
  });
});

describe("saving the choices", () => {
  function fakeStore(lists: Record<number, ProjectAssignment[]>, failOn?: number) {
    const calls: string[] = [];
    const writes: Array<[number, string[]]> = [];
    return {
      calls,
      writes,
      store: {
        read: vi.fn(async (id: number) => {
          calls.push(`read ${id}`);
          return lists[id];
        }),
        write: vi.fn(async (id: number, ids: string[]) => {
          calls.push(`write ${id}`);
          if (id === failOn) throw new Error("The service refused.");
          writes.push([id, ids]);
        }),
      },
    };
  }

  it("re-reads and writes one project at a time in ascending id, keeping other people's assignments", async () => {
    const { calls, writes, store } = fakeStore({
      4: [entry("lee", true), entry(ME, false), entry("kim", false)],
      12: [entry(ME, true), entry("lee", true)],
      30: [entry(ME, false)],
    });
    await saveProjectChoices({ 30: false, 12: false, 4: true }, ME, store);
    expect(calls).toEqual(["read 4", "write 4", "read 12", "write 12", "read 30", "write 30"]);
    expect(writes).toEqual([
      [4, ["lee", ME]],
      [12, ["lee"]],
      [30, []],
    ]);
  });

  it("writes the member last even when the fresh list already assigns them", async () => {
    const { writes, store } = fakeStore({ 7: [entry(ME, true), entry("lee", true)] });
    await saveProjectChoices({ 7: true }, ME, store);
    expect(writes).toEqual([[7, ["lee", ME]]]);
  });

  it("stops at a failing project and leaves the earlier ones written", async () => {
    const { calls, writes, store } = fakeStore({ 1: [entry(ME, false)], 2: [entry(ME, false)], 3: [entry(ME, false)] }, 2);
    await expect(saveProjectChoices({ 1: true, 2: true, 3: true }, ME, store)).rejects.toThrow("The service refused.");
    expect(writes).toEqual([[1, [ME]]]);
    expect(calls).toEqual(["read 1", "write 1", "read 2", "write 2"]);
  });
});
