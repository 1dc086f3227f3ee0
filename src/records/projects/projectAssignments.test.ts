import { getApiBaseUrl } from "@/lib/api";
import { ASSIGNMENT_READS_AT_ONCE, readAssignableProjects } from "./projectAssignments";
import type { Project } from "./projectRecords";

const ME = "ana";
type Entry = { auth_user_id: string; name: string; assigned: boolean };

// 300 projects; every even id's list names Ana (assigned when the id is a multiple of 4) beside Lee.
const PROJECTS = Array.from({ length: 300 }, (_, index) => ({ id: index + 1, name: `Site ${index + 1}` })) as Project[];
const listOf = (id: number): Entry[] => [
  { auth_user_id: "lee", name: "Lee Park", assigned: true },
  ...(id % 2 === 0 ? [{ auth_user_id: ME, name: "Ana Ruiz", assigned: id % 4 === 0 }] : []),
];

let reads: number[];
let inFlight: number;
let mostInFlight: number;
let failingId: number | null;

beforeEach(() => {
  reads = [];
  inFlight = 0;
  mostInFlight = 0;
  failingId = null;
  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string) => {
      const id = Number(/^\/field-notes\/projects\/(\d+)\/assignments$/.exec(url.slice(getApiBaseUrl().length))?.[1]);
      reads.push(id);
      inFlight += 1;
      mostInFlight = Math.max(mostInFlight, inFlight);
      // The answers arrive out of order.
      await new Promise((resolve) => setTimeout(resolve, (id * 7) % 5));
      inFlight -= 1;
      if (id === failingId) return Response.json({ detail: "The lists are unavailable." }, { status: 503 });
      return Response.json(listOf(id));
    }),
  );
});
afterEach(() => vi.unstubAllGlobals());

describe("readAssignableProjects", () => {
  it.each([
    // [from, wanted, ids found, next, at most this many lists read]
    [0, 100, { first: 2, last: 200, count: 100 }, 200, 200 + ASSIGNMENT_READS_AT_ONCE - 1],
    [200, 100, { first: 202, last: 300, count: 50 }, null, 100],
    [299, 100, { first: 300, last: 300, count: 1 }, null, 1],
    [300, 100, { first: undefined, last: undefined, count: 0 }, null, 0],
  ])("from project #%i, wanting %i: finds %o and goes on at %s", async (from, wanted, found, next, mostReads) => {
    const page = await readAssignableProjects(PROJECTS, ME, from, wanted);
    const ids = page.projects.map((project) => project.id);
    expect({ first: ids[0], last: ids.at(-1), count: ids.length }).toEqual(found);
    expect(ids).toEqual([...ids].sort((left, right) => left - right));
    expect(page.next).toBe(next);
    expect(reads.length).toBeLessThanOrEqual(mostReads);
    expect(Math.min(...reads)).toBe(from === 300 ? Infinity : from + 1);
    expect(mostInFlight).toBeLessThanOrEqual(ASSIGNMENT_READS_AT_ONCE);
  });

  it("keeps only the person's own entry of each list, and no project whose list leaves them out", async () => {
    const page = await readAssignableProjects(PROJECTS.slice(0, 4), ME, 0, 100);
    expect(page.projects).toEqual([
      { id: 2, name: "Site 2", assignments: [{ auth_user_id: ME, name: "Ana Ruiz", assigned: false }] },
      { id: 4, name: "Site 4", assignments: [{ auth_user_id: ME, name: "Ana Ruiz", assigned: true }] },
    ]);
    expect(await readAssignableProjects(PROJECTS.slice(0, 4), "nobody", 0, 100)).toEqual({ projects: [], next: null });
  });

  it("fails with the failed read's message and takes no further project once a read has failed", async () => {
    failingId = 20;
    await expect(readAssignableProjects(PROJECTS, ME, 0, 100)).rejects.toThrow("The lists are unavailable.");
    expect(reads.length).toBeLessThan(20 + ASSIGNMENT_READS_AT_ONCE);
  });
});
