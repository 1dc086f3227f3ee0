import type { LoaderFunction } from "react-router";
import * as api from "../lib/api";
import { appQueryClient } from "../lib/queryClient";
import { useAuthStore } from "../lib/tokenStore";
import { appChildRoutes, LEADS_LIST_WAIT_MS } from "./routes";

// The guard's, the shell's and the page's modules are in: what the route waits for beyond them is the list.
vi.mock("../features/auth/ProtectedRoute", () => ({ ProtectedRoute: () => null }));
vi.mock("../components/layout/AppShell", () => ({ AppShell: () => null }));
vi.mock("../features/leads/LeadsPage", () => ({ LeadsPage: () => null }));

const openLeads = appChildRoutes.find((route) => route.path === "leads")?.loader as LoaderFunction;

describe("the leads route waits for the list, for a while", () => {
  let answerList: (leads: unknown[]) => void;
  let failList: (reason: unknown) => void;
  beforeEach(() => {
    vi.useFakeTimers();
    useAuthStore.setState({ token: "token-1" });
    vi.spyOn(api, "apiRequest").mockImplementation((path: string) =>
      path === "/leads"
        ? new Promise((resolve, reject) => {
            answerList = resolve;
            failList = reject;
          })
        : new Promise(() => {}),
    );
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
    appQueryClient.clear();
    useAuthStore.setState({ token: null });
  });

  /** Chooses the route and tells, after each step, whether it has settled. */
  async function chooseLeads() {
    let settled = false;
    void Promise.resolve(openLeads({} as never, undefined)).then(() => (settled = true));
    await vi.advanceTimersByTimeAsync(0);
    return () => settled;
  }

  it("keeps the page the user came from until the list is answered", async () => {
    const settled = await chooseLeads();
    await vi.advanceTimersByTimeAsync(LEADS_LIST_WAIT_MS / 2);
    expect(settled()).toBe(false);
    answerList([]);
    await vi.advanceTimersByTimeAsync(0);
    expect(settled()).toBe(true);
  });

  it.each([
    ["slow", () => undefined],
    // Refused, the list is asked for again a second later: the page shows what becomes of it.
    ["refused", () => failList(new api.ApiError("Service unavailable", 503))],
  ])("draws the page behind its loading line once a %s list has had its time", async (_case, meanwhile) => {
    const settled = await chooseLeads();
    meanwhile();
    await vi.advanceTimersByTimeAsync(LEADS_LIST_WAIT_MS - 1);
    expect(settled()).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(settled()).toBe(true);
  });

  it("waits for nothing when the list is already here", async () => {
    appQueryClient.setQueryData(["leads"], []);
    const settled = await chooseLeads();
    expect(settled()).toBe(true);
  });
});
