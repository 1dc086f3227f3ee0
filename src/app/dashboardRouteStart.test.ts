import type { LoaderFunction } from "react-router";
import * as api from "../lib/api";
import { appQueryClient } from "../lib/queryClient";
import { useAuthStore } from "../lib/tokenStore";
import { loaderSettledWithin } from "@/test/loaderSettled";
import { appChildRoutes } from "./routes";

// The guard's and the sign-in page's modules arrive only when a test lets them.
const signInModules = vi.hoisted(() => {
  let arrive: () => void = () => undefined;
  const arrived = new Promise<void>((resolve) => (arrive = resolve));
  return { arrived, arrive: () => arrive() };
});
vi.mock("../features/auth/ProtectedRoute", async () => {
  await signInModules.arrived;
  return { ProtectedRoute: () => null };
});
vi.mock("../features/auth/LoginPage", async () => {
  await signInModules.arrived;
  return { LoginPage: () => null };
});
// The shell's and the dashboard's modules never arrive here.
vi.mock("../components/layout/AppShell", () => new Promise(() => {}));
vi.mock("../features/dashboard/DashboardPage", () => new Promise(() => {}));

// The reads every signed-in page opens with, which no module of the guard, the shell or the page has to bring.
const SESSION_READS = ["/auth/me", "/businesses", "/settings/navigation"];

const openDashboard = appChildRoutes.find((route) => route.index)?.loader as LoaderFunction;

describe("choosing the dashboard", () => {
  let request: ReturnType<typeof vi.spyOn>;
  beforeEach(() => {
    request = vi.spyOn(api, "apiRequest").mockImplementation(() => new Promise(() => {}));
  });
  afterEach(() => {
    vi.restoreAllMocks();
    appQueryClient.clear();
    useAuthStore.setState({ token: null });
  });

  it.each([
    ["signed in: the session's reads go out before any module has arrived", "token-1", SESSION_READS],
    ["signed out: nothing is asked for, the guard sends the user to sign in", null, []],
  ])("%s", (_case, token, reads) => {
    useAuthStore.setState({ token });
    void openDashboard({} as never, undefined);
    // Checked at once: anything asked for only after a module load would not be here yet.
    expect(request.mock.calls.map(([path]: unknown[]) => path).sort()).toEqual(reads);
  });

  it("asks again for nothing already answered", () => {
    useAuthStore.setState({ token: "token-1" });
    appQueryClient.setQueryData(["current-user"], { id: 1 });
    void openDashboard({} as never, undefined);
    expect(request.mock.calls.map(([path]: unknown[]) => path).sort()).toEqual(["/businesses", "/settings/navigation"]);
  });

  it("signed in: the route holds until the guard's, the shell's and the dashboard's modules are there", async () => {
    useAuthStore.setState({ token: "token-1" });
    // Drawn before them, the dashboard would suspend behind a loading screen React keeps up for 300 ms.
    expect(await loaderSettledWithin(openDashboard)).toBe(false);
  });

  it("signed out: the route opens once the guard's and the sign-in page's modules are there, not before", async () => {
    let opened = false;
    const opening = Promise.resolve(openDashboard({} as never, undefined)).then(() => (opened = true));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(opened).toBe(false);
    signInModules.arrive();
    await opening;
    expect(opened).toBe(true);
  });
});
