// The entry as the browser runs it, with an application module that never arrives:
// whatever the dashboard asks for on opening must not wait for that module.
vi.mock("./app/application", () => new Promise(() => {}));
// Nor do the modules the leads' opening asks for beside it.
vi.mock("./features/auth/ProtectedRoute", () => new Promise(() => {}));
vi.mock("./components/layout/AppShell", () => new Promise(() => {}));
vi.mock("./features/leads/LeadsPage", () => new Promise(() => {}));

const SESSION_READS = ["/auth/me", "/businesses", "/settings/navigation"];
const ANSWERS: Record<string, unknown> = {
  "/auth/me": { id: 1, email: "owner@example.test", role: "admin", is_owner: true },
  "/settings/navigation": { order: [], hidden_ids: [] },
  "/businesses": { businesses: [{ id: 2, timezone: "UTC" }], primary_business_id: 2 },
};
const WIDGET_READS = [
  "/calendar/agenda",
  "/calendar/equipment-reservations",
  "/command-center/items",
  "/field-notes",
  "/field-notes/projects",
  "/intelligence",
  "/leads",
  "/overview/employees",
  "/overview/reports",
];

/** Loads the entry at `path` with `token` stored and answers the paths it asked for, once they have settled. */
async function openEntry(path: string, token: string | null, settled: (asked: string[]) => boolean) {
  vi.resetModules();
  if (token) sessionStorage.setItem("project-velmora-token", token);
  window.history.replaceState(null, "", path);
  const api = await import("./lib/api");
  const request = vi.spyOn(api, "apiRequest").mockImplementation(async (asked: string) => ANSWERS[asked] ?? []);
  const asked = () => [...new Set(request.mock.calls.map(([asked]) => String(asked).split("?")[0]))].sort();
  await import("./main");
  await vi.waitFor(() => expect(settled(asked())).toBe(true));
  // What settles late would show within a few more turns.
  await new Promise((resolve) => setTimeout(resolve, 20));
  return asked();
}

describe("the entry", () => {
  afterEach(() => {
    vi.restoreAllMocks();
    sessionStorage.clear();
  });

  it("opening the dashboard, asks for its reads on the session's answers, before the application's module has run", async () => {
    const asked = await openEntry("/app", "token-1", (paths) => paths.length >= SESSION_READS.length + WIDGET_READS.length);
    expect(asked).toEqual([...SESSION_READS, ...WIDGET_READS].sort());
  });

  it.each([
    [
      "opening the leads, asks for their list with the session's reads",
      "/app/leads",
      "token-1",
      [...SESSION_READS, "/leads"].sort(),
    ],
    ["another signed-in page asks only for the session's reads", "/app/contacts", "token-1", SESSION_READS],
    ["without a stored token nothing is asked for", "/app", null, []],
  ])("%s", async (_case, path, token, reads) => {
    expect(await openEntry(path, token, () => true)).toEqual(reads);
  });
});
