import { getApiBaseUrl } from "@/lib/api";
import { getProjectsWithAssignments } from "./projectAssignments";

const PROJECTS = [
  { id: 3, name: "Hillside Reroof", business_id: 2 },
  { id: 8, name: "Canyon Kitchen", business_id: 3 },
];
const LISTS: Record<string, Array<{ auth_user_id: string; name: string; assigned: boolean }>> = {
  3: [
    { auth_user_id: "ana", name: "Ana Ruiz", assigned: true },
    { auth_user_id: "lee", name: "Lee Park", assigned: false },
  ],
  8: [{ auth_user_id: "lee", name: "Lee Park", assigned: true }],
};

beforeEach(() => {
  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string) => {
      const path = url.slice(getApiBaseUrl().length);
      const list = /^\/field-notes\/projects\/(\d+)\/assignments$/.exec(path);
      return Response.json(list ? LISTS[list[1]] : PROJECTS);
    }),
  );
});
afterEach(() => vi.unstubAllGlobals());

describe("getProjectsWithAssignments", () => {
  it("gives each project its whole list, or only the named person's entry", async () => {
    const lists = (projects: Array<{ id: number; assignments: unknown[] }>) =>
      projects.map((project) => [project.id, project.assignments]);
    expect(lists(await getProjectsWithAssignments())).toEqual([
      [3, LISTS[3]],
      [8, LISTS[8]],
    ]);
    expect(lists(await getProjectsWithAssignments("ana"))).toEqual([
      [3, [LISTS[3][0]]],
      [8, []],
    ]);
  });
});
