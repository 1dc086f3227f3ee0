import type { LoaderFunction } from "react-router";
import * as api from "../lib/api";
import { appQueryClient } from "../lib/queryClient";
import { useAuthStore } from "../lib/tokenStore";
import { loaderSettledWithin } from "@/test/loaderSettled";
import { appChildRoutes } from "./routes";

// The modules of the guard, the shell and the page never arrive here: whatever
// the route asks for has to go out before any of them.
vi.mock("../features/auth/ProtectedRoute", () => new Promise(() => {}));
vi.mock("../components/layout/AppShell", () => new Promise(() => {}));
vi.mock("../features/leads/LeadsPage", () => new Promise(() => {}));

const openLeads = appChildRoutes.find((route) => route.path === "leads")?.loader as LoaderFunction;

describe("choosing the leads", () => {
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
    [
      "signed in: the list and the session's reads go out at once",
      "token-1",
      ["/auth/me", "/businesses", "/leads", "/settings/navigation"],
    ],
    ["signed out: nothing is asked for, the guard sends the user to sign in", null, []],
  ])("%s", (_case, token, reads) => {
    useAuthStore.setState({ token });
    void openLeads({} as never, undefined);
    expect(request.mock.calls.map(([path]: unknown[]) => path).sort()).toEqual(reads);
  });

  it("holds the route until the guard's, the shell's and the page's modules are in", async () => {
    useAuthStore.setState({ token: "token-1" });
    // Drawn before them, the page would suspend behind a loading screen React keeps up for 300 ms.
    expect(await loaderSettledWithin(openLeads)).toBe(false);
  });

  it("asks again for no list already answered", () => {
    useAuthStore.setState({ token: "token-1" });
    appQueryClient.setQueryData(["leads"], []);
    void openLeads({} as never, undefined);
    expect(request.mock.calls.map(([path]: unknown[]) => path)).not.toContain("/leads");
  });
});
