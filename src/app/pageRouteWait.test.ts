import type { LoaderFunction, RouteObject } from "react-router";
import { useAuthStore } from "../lib/tokenStore";
import { loaderSettledWithin } from "@/test/loaderSettled";
import { appChildRoutes, appRoutes } from "./routes";

// The guard and the shell are in; of the pages, only the contacts page's module ever arrives.
vi.mock("../features/auth/ProtectedRoute", () => ({ ProtectedRoute: () => null }));
vi.mock("../components/layout/AppShell", () => ({ AppShell: () => null }));
vi.mock("../features/contacts/ContactsPage", () => ({ ContactsPage: () => null }));
vi.mock("../features/auth/LoginPage", () => new Promise(() => {}));
vi.mock("../features/auth/AccountAccessPages", () => new Promise(() => {}));
vi.mock("../features/console/ConsolePage", () => new Promise(() => {}));
vi.mock("../features/field-forms/ChatPage", () => new Promise(() => {}));
vi.mock("../features/settings/SettingsPage", () => new Promise(() => {}));

function loaderOf(routes: RouteObject[], path: string) {
  return routes.find((route) => route.path === path)?.loader as LoaderFunction;
}

describe("a page's route waits for the modules it draws", () => {
  afterEach(() => useAuthStore.setState({ token: null }));

  it.each([
    ["signed in, a page whose module is in", "token-1", appChildRoutes, "contacts", true],
    ["signed in, a page whose module is on its way", "token-1", appChildRoutes, "chat", false],
    ["signed in, another page whose module is on its way", "token-1", appChildRoutes, "settings", false],
    ["signed out: the sign-in page the guard sends the user to", null, appChildRoutes, "contacts", false],
    ["signed in, the console", "token-1", appRoutes, "/console/*", false],
    ["a page outside the application's frame", null, appRoutes, "/signup", false],
  ])("%s", async (_case, token, routes, path, settled) => {
    useAuthStore.setState({ token });
    // Drawn before its modules, a page suspends behind a loading screen React keeps up for 300 ms.
    expect(await loaderSettledWithin(loaderOf(routes, path))).toBe(settled);
  });
});
