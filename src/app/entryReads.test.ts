// @vitest-environment node
import { QueryClient, QueryObserver } from "@tanstack/react-query";
import * as api from "@/lib/api";
import { startSessionReads } from "@/features/dashboard/api/startSessionReads";
import { businessKeys, businessesQueryOptions, getBusinesses } from "@/records/businesses";
import { currentUserKeys, getCurrentUser } from "@/lib/currentUser";
import { ENTRY_ANSWER_MS, ENTRY_READ_PATHS, forgetEntryReads, startEntryReads } from "@/lib/entryReads";
import { startLeadsReads } from "@/features/leads/api/routeLeadList";
import { NAVIGATION_PREFERENCES_QUERY_KEY, loadNavigationPreferences } from "@/lib/navigation/navigationLayout";
import { appQueryClient } from "@/lib/queryClient";
import { AHEAD_ANSWER_MS } from "@/lib/freshOnMount";
import { useAuthStore } from "@/lib/tokenStore";
import { startDashboardReads } from "./dashboardEarlyReads";
import { appChildRoutes } from "./routes";

const USER = { id: 1, email: "owner@example.test", role: "admin" };
const ANSWERS: Record<string, unknown> = {
  "/auth/me": USER,
  "/settings/navigation": { order: ["home"], hidden_ids: [] },
  "/businesses": { businesses: [{ id: 2, timezone: "UTC" }], primary_business_id: 2 },
};
const openDashboardRoute = appChildRoutes.find((route) => route.index)?.loader as () => unknown;

describe("the entry's first reads", () => {
  let request: ReturnType<typeof vi.spyOn>;
  const asked = (): unknown[] => request.mock.calls.map(([path]: unknown[]) => path);
  beforeEach(() => {
    // Every widget read answers an empty list.
    request = vi.spyOn(api, "apiRequest").mockImplementation(async (path: string) => ANSWERS[path] ?? []);
  });
  afterEach(() => {
    vi.restoreAllMocks();
    vi.useRealTimers();
    forgetEntryReads();
    appQueryClient.clear();
    useAuthStore.setState({ token: null });
  });

  it.each([
    ["a stored token opening the dashboard", "token-1", "/app", ENTRY_READ_PATHS],
    ["a stored token opening another signed-in page", "token-1", "/app/contacts", ENTRY_READ_PATHS],
    ["a stored token opening the leads, whose list goes out with them", "token-1", "/app/leads", [...ENTRY_READ_PATHS, "/leads"]],
    ["no stored token: the guard will send the user to sign in", null, "/app", []],
    ["the sign-in page", "token-1", "/login", []],
    ["the landing page, which starts nothing of the application", "token-1", "/start", []],
    ["a path that merely begins like the application's", "token-1", "/apple", []],
  ])("%s", (_case, token, path, reads) => {
    useAuthStore.setState({ token });
    startEntryReads(path);
    startEntryReads(path);
    expect(asked()).toEqual([...reads]);
  });

  it("hands each answer over once: the first caller takes it, a later one asks again", async () => {
    useAuthStore.setState({ token: "token-1" });
    startEntryReads("/app");
    expect(await getCurrentUser()).toEqual(USER);
    expect(await loadNavigationPreferences()).toMatchObject({ hasSavedPreferences: true });
    expect(await getBusinesses()).toEqual(ANSWERS["/businesses"]);
    expect(asked()).toHaveLength(3);
    await getCurrentUser();
    expect(asked()).toEqual([...ENTRY_READ_PATHS, "/auth/me"]);
  });

  it("fills the query cache through the session's reads without asking again", async () => {
    useAuthStore.setState({ token: "token-1" });
    startEntryReads("/app");
    const client = new QueryClient();
    startSessionReads(client);
    await vi.waitFor(() => expect(client.getQueryData(businessKeys.all)).toEqual(ANSWERS["/businesses"]));
    await vi.waitFor(() => expect(client.getQueryData(currentUserKeys.all)).toEqual(USER));
    await vi.waitFor(() => expect(client.getQueryData(NAVIGATION_PREFERENCES_QUERY_KEY)).toBeDefined());
    expect(asked().sort()).toEqual([...ENTRY_READ_PATHS].sort());
  });

  it("an answer asked with another token is not taken (signed out meanwhile, or a session taken over from the shell)", async () => {
    useAuthStore.setState({ token: "token-1" });
    startEntryReads("/app");
    useAuthStore.setState({ token: "token-2" });
    await getCurrentUser();
    expect(asked().filter((path) => path === "/auth/me")).toHaveLength(2);
  });

  it.each([
    ["seconds after it arrived, as on a busy machine, is still taken", ENTRY_ANSWER_MS - 1, 1],
    ["once the page's opening is over is read again", ENTRY_ANSWER_MS, 2],
  ])("an answer asked for %s", async (_case, later, reads) => {
    vi.useFakeTimers({ toFake: ["Date"] });
    useAuthStore.setState({ token: "token-1" });
    startEntryReads("/app");
    await new Promise((resolve) => setTimeout(resolve, 0));
    vi.setSystemTime(Date.now() + later);
    await getBusinesses();
    expect(asked().filter((path) => path === "/businesses")).toHaveLength(reads);
  });

  it("a failed read reaches the caller that takes it, as if it had asked itself, and only then", async () => {
    const refused = new api.ApiError("Not signed in.", 401);
    request.mockImplementation((path: string) =>
      path === "/auth/me" ? Promise.reject(refused) : Promise.resolve(ANSWERS[path]),
    );
    const unhandled = vi.fn();
    process.on("unhandledRejection", unhandled);
    try {
      useAuthStore.setState({ token: "token-1" });
      startEntryReads("/app");
      await new Promise((resolve) => setTimeout(resolve, 0));
      expect(unhandled).not.toHaveBeenCalled();
      await expect(getCurrentUser()).rejects.toBe(refused);
      expect(asked().filter((path) => path === "/auth/me")).toHaveLength(1);
    } finally {
      process.off("unhandledRejection", unhandled);
    }
  });

  it("on the dashboard, its reads follow the entry's answers before the route is chosen, and the route adds none", async () => {
    useAuthStore.setState({ token: "token-1" });
    startEntryReads("/app");
    await startDashboardReads();
    const widgetReads = asked().filter((path) => !(ENTRY_READ_PATHS as readonly unknown[]).includes(path));
    expect(widgetReads.map((path) => String(path).split("?")[0])).toEqual(
      expect.arrayContaining(["/field-notes", "/intelligence", "/leads", "/calendar/agenda"]),
    );
    const before = asked().length;
    await openDashboardRoute();
    expect(asked()).toHaveLength(before);
    expect(asked().filter((path) => (ENTRY_READ_PATHS as readonly unknown[]).includes(path))).toHaveLength(3);
  });

  it.each([
    ["seconds later, as on a busy machine, takes the answer", AHEAD_ANSWER_MS / 2, 1],
    ["after the page's opening reads again", AHEAD_ANSWER_MS, 2],
  ])("the page's reader mounting %s", async (_case, later, reads) => {
    vi.useFakeTimers({ toFake: ["Date"] });
    useAuthStore.setState({ token: "token-1" });
    startEntryReads("/app");
    await startDashboardReads();
    await vi.waitFor(() => expect(appQueryClient.getQueryData(businessKeys.all)).toBeDefined());
    vi.setSystemTime(Date.now() + later);
    const reader = new QueryObserver(appQueryClient, businessesQueryOptions());
    const stop = reader.subscribe(() => undefined);
    await new Promise((resolve) => setTimeout(resolve, 0));
    stop();
    expect(asked().filter((path) => path === "/businesses")).toHaveLength(reads);
  });
});

describe("the lead list started by the entry", () => {
  const LEADS = [{ id: 7, customer_name: "Harbor Roofing" }];
  const refused = new api.ApiError("The request could not be completed.", 500);
  let request: ReturnType<typeof vi.spyOn>;
  let client: QueryClient;
  const listReads = () => request.mock.calls.filter(([path]: unknown[]) => path === "/leads").length;
  const listState = () => client.getQueryState(["leads"]);
  beforeEach(() => {
    request = vi.spyOn(api, "apiRequest").mockImplementation(async (path: string) => (path === "/leads" ? LEADS : ANSWERS[path]));
    client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  });
  afterEach(() => {
    vi.restoreAllMocks();
    vi.useRealTimers();
    forgetEntryReads();
    useAuthStore.setState({ token: null });
  });

  it.each([
    ["the route takes the entry's answer however late its module ran", "token-1", 1_000, 1],
    ["another token by the time the route is chosen (signed out, or a session taken over): asked again", "token-2", 0, 2],
    ["a route chosen after the page's opening asks again", "token-1", ENTRY_ANSWER_MS, 2],
  ])("%s", async (_case, routeToken, later, reads) => {
    vi.useFakeTimers({ toFake: ["Date"] });
    useAuthStore.setState({ token: "token-1" });
    startEntryReads("/app/leads");
    expect(listReads()).toBe(1);
    await new Promise((resolve) => setTimeout(resolve, 0));
    vi.setSystemTime(Date.now() + later);
    useAuthStore.setState({ token: routeToken });
    startLeadsReads(client);
    await vi.waitFor(() => expect(listState()?.status).toBe("success"));
    expect(client.getQueryData(["leads"])).toEqual(LEADS);
    expect(listReads()).toBe(reads);
  });

  it("a failed list reaches the route's read as its failure, unhandled nowhere, and is not asked for twice", async () => {
    request.mockImplementation((path: string) => (path === "/leads" ? Promise.reject(refused) : Promise.resolve(ANSWERS[path])));
    const unhandled = vi.fn();
    process.on("unhandledRejection", unhandled);
    try {
      useAuthStore.setState({ token: "token-1" });
      startEntryReads("/app/leads");
      await new Promise((resolve) => setTimeout(resolve, 0));
      expect(unhandled).not.toHaveBeenCalled();
      startLeadsReads(client);
      await vi.waitFor(() => expect(listState()?.status).toBe("error"));
      expect(listState()?.error).toBe(refused);
      expect(listReads()).toBe(1);
    } finally {
      process.off("unhandledRejection", unhandled);
    }
  });
});
