import { render, screen, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { Outlet, RouterProvider, createMemoryRouter } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const runtime = vi.hoisted(() => ({ mobile: false }));
vi.mock("../lib/runtime", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../lib/runtime")>()),
  isMobileShellRuntime: () => runtime.mobile,
}));
// The guards and the frame have their own tests; here every user is signed in.
vi.mock("../features/auth/ProtectedRoute", () => ({
  ProtectedRoute: ({ children }: { children: React.ReactNode }) => children,
}));
vi.mock("../components/layout/AppShell", () => ({
  AppShell: () => (
    <div data-testid="shell">
      <Outlet />
    </div>
  ),
}));
const me = vi.hoisted(() => ({ user: { role: "member", email: "m@example.com" } as Record<string, unknown> }));
vi.mock("../lib/api", async (importOriginal) => {
  const actual = await importOriginal<typeof import("../lib/api")>();
  return {
    ...actual,
    apiRequest: (path: string, options?: object) =>
      path === "/auth/me" ? Promise.resolve(me.user) : actual.apiRequest(path, options as never),
  };
});

import { UndoProvider } from "../components/UndoProvider";
import { appRoutes } from "./routes";

function renderAt(path: string) {
  const router = createMemoryRouter(appRoutes, { initialEntries: ["/app/chat", path], initialIndex: 1 });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      {/* The application root gives every page the undo bar. */}
      <UndoProvider>
        <RouterProvider router={router} />
      </UndoProvider>
    </QueryClientProvider>,
  );
  return router;
}

beforeEach(() => {
  me.user = { role: "member", email: "m@example.com" };
});

afterEach(() => {
  runtime.mobile = false;
});

describe("route table", () => {
  it.each([
    ["/app/field-notes", "/app/projects", "", "Projects"],
    ["/app/businesses", "/app/settings", "#businesses", "Velmora Settings"],
    ["/app/businesses/12/settings", "/app/settings", "#businesses", "Velmora Settings"],
    ["/somewhere/else", "/app", "", "Overview"],
  ])("%s lands on %s%s without keeping the redirecting entry", async (from, pathname, hash, title) => {
    // An owner stays on the Overview; a member is sent on from it to the employees' pages.
    me.user = { role: "owner", email: "o@example.com" };
    const router = renderAt(from);
    // Real pages load lazily behind some of these addresses: give the import time on a busy machine.
    expect(await screen.findByRole("heading", { name: title }, { timeout: 10_000 })).toBeInTheDocument();
    expect(router.state.location).toMatchObject({ pathname, hash });
    expect(router.state.historyAction).toBe("REPLACE");
    await router.navigate(-1);
    // Each route waits for its page's module before the address changes.
    await waitFor(() => expect(router.state.location.pathname).toBe("/app/chat"), { timeout: 10_000 });
  });

  it("renders guarded pages inside the shell and refuses a member without the area", async () => {
    renderAt("/app/calendar");
    expect(await screen.findByRole("alert", {}, { timeout: 10_000 })).toHaveTextContent(
      "Your Owner has not granted access to this area.",
    );
    expect(screen.getByTestId("shell")).toBeInTheDocument();
    expect(screen.queryByRole("heading", { name: "Calendar" })).not.toBeInTheDocument();
  });

  it("opens a guarded page for a user with the area", async () => {
    me.user = { role: "member", permissions: ["calendar", "documents"], email: "m@example.com" };
    renderAt("/app/calendar");
    expect(await screen.findByRole("heading", { name: "Calendar" }, { timeout: 10_000 })).toBeInTheDocument();
  });

  it("shows the companion notice instead of sign-up pages inside the mobile shell", async () => {
    runtime.mobile = true;
    const router = renderAt("/create-account");
    expect(await screen.findByRole("heading", { name: "VELMORA mobile companion" })).toBeInTheDocument();
    expect(router.state.location.pathname).toBe("/create-account");
  });

  it("sends /create-account to /signup elsewhere", async () => {
    const router = renderAt("/create-account");
    await waitFor(() => expect(router.state.location.pathname).toBe("/signup"), { timeout: 10_000 });
  });

  it("gives every top-level route the recovery screen as its error element", () => {
    for (const route of appRoutes) expect(route.errorElement).toBeTruthy();
  });
});
