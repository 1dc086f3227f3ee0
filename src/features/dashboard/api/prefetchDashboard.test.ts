import { QueryClient } from "@tanstack/react-query";
import * as api from "@/lib/api";
import { businessKeys } from "@/features/businesses/businessesApi";
import { currentUserKeys } from "@/lib/currentUser";
import { NAVIGATION_PREFERENCES_QUERY_KEY } from "@/lib/navigation/navigationLayout";
import { useNavigationPreferences } from "@/lib/navigation/navigationPreferences";
import { useAuthStore } from "@/lib/tokenStore";
import { intelligenceKeys } from "@/features/intelligence/intelligenceApi";
import { prefetchDashboardReads } from "./prefetchDashboard";

const OWNER = { id: 1, email: "Owner@Example.test", role: "admin", is_owner: true };
const BUSINESSES = { businesses: [{ id: 2, timezone: "UTC" }], primary_business_id: 2 };
const pathsOf = (request: { mock: { calls: unknown[][] } }) => request.mock.calls.map(([path]) => String(path).split("?")[0]).sort();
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
    request = vi.spyOn(api, "apiRequest").mockResolvedValue([]);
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

  it("waits for the account's navigation arrangement, and gives up when its read or the user's failed", async () => {
    const client = new QueryClient();
    useAuthStore.setState({ token: "token-1" });
    const started = prefetchDashboardReads(client);
    await Promise.resolve();
    expect(request).not.toHaveBeenCalled();
    signedIn(client, OWNER);
    await started;
    expect(pathsOf(request)).toEqual(ALL_READS);

    request.mockClear();
    const failed = new QueryClient();
    useNavigationPreferences.getState().resetForAccount(null);
    useAuthStore.setState({ token: "token-1" });
    failed.setQueryData(currentUserKeys.all, OWNER);
    const waiting = prefetchDashboardReads(failed);
    await failed.prefetchQuery({ queryKey: NAVIGATION_PREFERENCES_QUERY_KEY, queryFn: () => Promise.reject(new Error("down")), retry: false });
    await waiting;
    expect(request).not.toHaveBeenCalled();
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
    expect(request).not.toHaveBeenCalled();
  });

  it("asks for nothing without a token", async () => {
    await prefetchDashboardReads(new QueryClient());
    expect(request).not.toHaveBeenCalled();
  });
});
