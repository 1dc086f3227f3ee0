import { useAuthStore } from "@/lib/tokenStore";
import { json } from "@/test/fakeApi";
import { loadAllTimeEntries } from "./loadAllTimeEntries";

const entries = (count: number, from = 0) => Array.from({ length: count }, (_, index) => ({ id: from + index }));

function serve(pages: Array<unknown[] | "fail">) {
  const asked: string[] = [];
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string) => {
      const url = new URL(input);
      asked.push(`${url.pathname.replace("/api/v1", "")}${url.search}`);
      const page = pages[asked.length - 1];
      return page === "fail" ? json(500, { detail: "Database unavailable." }) : json(200, page ?? []);
    }),
  );
  return asked;
}

beforeEach(() => useAuthStore.setState({ token: "token-pages" }));
afterEach(() => vi.unstubAllGlobals());

describe("loadAllTimeEntries", () => {
  it.each([
    ["a short first page", [entries(37)], 37, ["/timekeeping/mine?offset=0"]],
    ["a full page, then an empty one", [entries(100), []], 100, ["/timekeeping/mine?offset=0", "/timekeeping/mine?offset=100"]],
    [
      "two full pages and a short one",
      [entries(100), entries(100, 100), entries(5, 200)],
      205,
      ["/timekeeping/mine?offset=0", "/timekeeping/mine?offset=100", "/timekeeping/mine?offset=200"],
    ],
  ])("reads own entries: %s", async (_name, pages, count, paths) => {
    const asked = serve(pages);
    const all = await loadAllTimeEntries();
    expect(all).toHaveLength(count);
    expect(all.map((entry) => entry.id)).toEqual(entries(count).map((entry) => entry.id));
    expect(asked).toEqual(paths);
  });

  it("reads a business's pages and fails whole when one page fails", async () => {
    const asked = serve([entries(100), "fail"]);
    await expect(loadAllTimeEntries(3)).rejects.toMatchObject({ status: 500, message: "Database unavailable." });
    expect(asked).toEqual(["/timekeeping/timesheets?business_id=3&offset=0", "/timekeeping/timesheets?business_id=3&offset=100"]);
  });
});
