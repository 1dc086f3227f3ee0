import { QueryClient } from "@tanstack/react-query";
import * as api from "@/lib/api";
import { businessKeys } from "@/records/businesses";
import { currentUserKeys } from "@/lib/currentUser";
import { NAVIGATION_PREFERENCES_QUERY_KEY } from "@/lib/navigation/navigationLayout";
import { useNavigationPreferences } from "@/lib/navigation/navigationPreferences";
import { useAuthStore } from "@/lib/tokenStore";
import { intelligenceKeys } from "@/records/intelligence";
import { prefetchDashboardReads } from "./prefetchDashboard";

const OWNER = { id: 1, email: "Owner@Example.test", role: "admin", is_owner: true };
const BUSINESSES = { businesses: [{ id: 2, timezone: "UTC" }], primary_business_id: 2 };
// The guard's and the shell's own reads, which the start asks for ahead of them.
const SHELL_READS = ["/auth/me", "/businesses", "/settings/navigation"];
const allPathsOf = (request: { mock: { calls: unknown[][] } }) =>
  request.mock.calls.map(([path]) => String(path).split("?")[0]).sort();
const pathsOf = (request: { mock: { calls: unknown[][] } }) => allPathsOf(request).filter((path) => !SHELL_READS.includes(path));
const pathsInOrder = (request: { mock: { calls: unknown[][] } }) =>
  request.mock.calls.map(([path]) => String(path).split("?")[0]).filter((path) => !SHELL_READS.includes(path));
const ALL_READS = [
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

function signedIn(client: QueryClient, user: object, hiddenIds: string[] = []) {
  useAuthStore.setState({ token: "token-1" });
  client.setQueryData(currentUserKeys.all, user);
  client.setQueryData(businessKeys.all, BUSINESSES);
  const store = useNavigationPreferences.getState();
  store.resetForAccount("owner@example.test");
  store.applyBackendPreferences({ order: store.order, hiddenIds: hiddenIds as never });
}

describe("prefetchDashboardReads", () => {
  let request: ReturnType<typeof vi.spyOn>;
  beforeEach(() => {
    // The guard's and the shell's reads stay unanswered unless a test answers them.
    request = vi
      .spyOn(api, "apiRequest")
      .mockImplementation(async (path: string) => (SHELL_READS.includes(path) ? new Promise(() => {}) : []));
  });
  afterEach(() => {
    vi.restoreAllMocks();
    useAuthStore.setState({ token: null });
    useNavigationPreferences.getState().resetForAccount(null);
  });

  it.each([
    ["an owner with every widget", OWNER, [], ALL_READS],
    [
      "a member's grants leave out the widgets they may not open",
      { ...OWNER, role: "admin", is_owner: false, permissions: ["projects"] },
      [],
      ALL_READS.filter((path) => !["/leads", "/overview/employees", "/overview/reports"].includes(path)),
    ],
    [
      "hidden navigation items leave out their widgets' reads",
      OWNER,
      ["command-center", "leads"],
      ALL_READS.filter((path) => !["/command-center/items", "/leads"].includes(path)),
    ],
    ["members go on to the time clock", { ...OWNER, role: "member", is_owner: false }, [], []],
  ])("%s", async (_case, user, hiddenIds, reads) => {
    const client = new QueryClient();
    signedIn(client, user, hiddenIds);
    await prefetchDashboardReads(client);
    expect(pathsOf(request)).toEqual(reads);
  });

  it("asks for today's agenda in the primary business's zone, and nothing already cached", async () => {
    vi.useFakeTimers({ now: new Date("2026-03-01T02:00:00Z"), toFake: ["Date"] });
    const client = new QueryClient();
    signedIn(client, OWNER);
    client.setQueryData(businessKeys.all, { businesses: [{ id: 2, timezone: "America/Denver" }], primary_business_id: 2 });
    client.setQueryData(intelligenceKeys.all, {});
    await prefetchDashboardReads(client);
    vi.useRealTimers();
    expect(request).toHaveBeenCalledWith("/calendar/agenda?day=2026-02-28");
    expect(pathsOf(request)).not.toContain("/intelligence");
  });

  it("asks for every project item first, and the day's reads after the others, so that none waits for the date in the business's zone", async () => {
    const client = new QueryClient();
    signedIn(client, OWNER);
    await prefetchDashboardReads(client);
    const asked = pathsInOrder(request);
    expect(asked[0]).toBe("/field-notes");
    expect(asked.slice(-2)).toEqual(["/calendar/agenda", "/calendar/equipment-reservations"]);
    expect([...asked].sort()).toEqual(ALL_READS);
  });

  it("waits for the account's navigation arrangement, and gives up when its read or the user's failed", async () => {
    const client = new QueryClient();
    useAuthStore.setState({ token: "token-1" });
    const started = prefetchDashboardReads(client);
    await Promise.resolve();
    expect(pathsOf(request)).toEqual([]);
    signedIn(client, OWNER);
    await started;
    expect(pathsOf(request)).toEqual(ALL_READS);

    request.mockClear();
    request.mockImplementation(async (path: string) =>
      path === "/settings/navigation" ? Promise.reject(new Error("down")) : [],
    );
    const failed = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    useNavigationPreferences.getState().resetForAccount(null);
    useAuthStore.setState({ token: "token-1" });
    failed.setQueryData(currentUserKeys.all, OWNER);
    await prefetchDashboardReads(failed);
    expect(pathsOf(request)).toEqual([]);
  });

  it("starts a read the page has set up but not yet asked for", async () => {
    const client = new QueryClient();
    signedIn(client, OWNER);
    client.getQueryCache().build(client, { queryKey: intelligenceKeys.all });
    await prefetchDashboardReads(client);
    expect(pathsOf(request)).toContain("/intelligence");
  });

  it("stops waiting when the token changes before the user and the arrangement are known", async () => {
    const client = new QueryClient();
    useAuthStore.setState({ token: "token-1" });
    const started = prefetchDashboardReads(client);
    await Promise.resolve();
    expect(client.getQueryCache().hasListeners()).toBe(true);
    useAuthStore.setState({ token: null });
    await started;
    expect(client.getQueryCache().hasListeners()).toBe(false);

    // The next account's sign-in settles nothing left over from the first.
    signedIn(client, OWNER);
    await Promise.resolve();
    expect(pathsOf(request)).toEqual([]);
  });

  it("asks for the user, the arrangement and the businesses itself, and starts the reads from their answers before the shell applies them", async () => {
    const answers: Record<string, unknown> = {
      "/auth/me": OWNER,
      "/settings/navigation": { order: [], hidden_ids: ["leads"] },
      "/businesses": BUSINESSES,
    };
    request.mockImplementation(async (path: string) => answers[path] ?? []);
    const client = new QueryClient();
    useAuthStore.setState({ token: "token-1" });
    await prefetchDashboardReads(client);
    expect(allPathsOf(request).filter((path) => SHELL_READS.includes(path))).toEqual(SHELL_READS);
    expect(pathsOf(request)).toEqual(ALL_READS.filter((path) => path !== "/leads"));
    expect(useNavigationPreferences.getState().loadedFromBackend).toBe(false);
  });

  it.each([
    ["this device's own arrangement is to be carried over first", { order: [], hidden_ids: [] }, ["command-center"]],
    ["the service's saved arrangement decides over this device's", { order: [], hidden_ids: ["leads"] }, ["command-center"]],
  ])("waits for the shell when %s", async (_case, stored, localHidden) => {
    request.mockImplementation(async (path: string) =>
      path === "/auth/me" ? OWNER : path === "/settings/navigation" ? stored : [],
    );
    const client = new QueryClient();
    useAuthStore.setState({ token: "token-1" });
    const store = useNavigationPreferences.getState();
    store.resetForAccount(null);
    store.setItemVisible(localHidden[0], false);
    let settled = false;
    const started = prefetchDashboardReads(client).then(() => (settled = true));
    await vi.waitFor(() => expect(client.getQueryData(NAVIGATION_PREFERENCES_QUERY_KEY)).toBeDefined());
    await Promise.resolve();
    const savedDecides = stored.hidden_ids.length > 0;
    expect(settled).toBe(savedDecides);
    if (!savedDecides) {
      useNavigationPreferences.getState().setOwner("owner@example.test");
      useNavigationPreferences.getState().applyBackendPreferences({ order: store.order, hiddenIds: localHidden });
    }
    await started;
    expect(pathsOf(request).includes("/command-center/items")).toBe(savedDecides);
  });

  it("asks for nothing without a token", async () => {
    await prefetchDashboardReads(new QueryClient());
    expect(request).not.toHaveBeenCalled();
  });
});
