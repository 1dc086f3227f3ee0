import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { RouterProvider, createMemoryRouter } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const apiRequest = vi.hoisted(() => vi.fn());
vi.mock("../../lib/api", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../../lib/api")>()),
  apiRequest,
}));

import { ApiError } from "../../lib/api";
import { useAuthStore } from "../../lib/tokenStore";
import { useNavigationPreferences } from "../../lib/navigation/navigationPreferences";
import { resetNavigationMigrationMemory } from "../../lib/navigation/useNavigationSync";
import { AppShell } from "./AppShell";

interface FakeService {
  user: Record<string, unknown>;
  unread: number;
  appearance: string;
  appearanceAnswer?: Promise<unknown>;
  search: (term: string) => unknown;
  down: boolean;
  requests: string[];
  assignments: Array<{ project_id: number }>;
}

let service: FakeService;

function answer(path: string, options: { method?: string; body?: string } = {}): Promise<unknown> {
  const method = options.method ?? "GET";
  service.requests.push(`${method} ${path}`);
  if (service.down) return Promise.reject(new ApiError("Unable to connect to VELMORA. Check your connection and try again.", 0));
  if (path === "/auth/me") return Promise.resolve(service.user);
  if (path === "/announcements/unread") return Promise.resolve({ count: service.unread });
  if (path === "/settings/navigation") return Promise.resolve({ order: [], hidden_ids: [] });
  if (path === "/settings/appearance") return service.appearanceAnswer ?? Promise.resolve({ appearance: service.appearance });
  if (path === "/businesses") {
    return Promise.resolve({ businesses: [{ id: 7, name: "Acme Roofing", icon: "AR", color: "#ff0000" }] });
  }
  if (path === "/field-forms/availability") return Promise.resolve({ assignments: service.assignments });
  if (path.startsWith("/search?")) return Promise.resolve(service.search(new URLSearchParams(path.slice(8)).get("q") ?? ""));
  if (path === "/auth/logout") return Promise.resolve(undefined);
  return Promise.reject(new ApiError("Not found", 404));
}

const admin = { id: 1, email: "Owner@Example.com", role: "admin", is_owner: true, full_name: "Ada Admin" };
const member = { id: 2, email: "crew@example.com", role: "member", is_owner: false, full_name: "Cal Crew" };

function renderShell(path = "/app", user: Record<string, unknown> = admin) {
  service.user = user;
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  client.setQueryData(["current-user"], user);
  const router = createMemoryRouter(
    [
      {
        path: "/app",
        element: <AppShell />,
        children: [
          { index: true, element: <h1>Dashboard page</h1> },
          { path: "timesheets", element: <h1>Timesheets page</h1> },
          { path: "announcements", element: <h1>Announcements page</h1> },
          { path: "settings", element: <h1>Settings page</h1> },
          { path: "contacts/:id", element: <h1>Contact page</h1> },
        ],
      },
      { path: "/login", element: <h1>Sign-in page</h1> },
    ],
    { initialEntries: [path] },
  );
  const view = render(
    <QueryClientProvider client={client}>
      <RouterProvider router={router} />
    </QueryClientProvider>,
  );
  return { router, client, ...view };
}

async function openMenu(user = userEvent.setup()) {
  await user.click(await screen.findByRole("button", { name: /^Account menu/ }));
  return user;
}

beforeEach(() => {
  service = { user: admin, unread: 0, appearance: "dark", search: () => ({}), down: false, requests: [], assignments: [] };
  apiRequest.mockReset();
  apiRequest.mockImplementation(answer);
  localStorage.clear();
  sessionStorage.clear();
  document.documentElement.removeAttribute("data-theme");
  resetNavigationMigrationMemory();
  useNavigationPreferences.getState().resetForAccount(null);
  useAuthStore.setState({ token: "token-1" });
  vi.spyOn(console, "info").mockImplementation(() => undefined);
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("application shell", () => {
  it.each([
    ["/app/timesheets", "Timesheet | VELMORA"],
    ["/app", "Overview | VELMORA"],
    ["/app/announcements", "VELMORA"],
  ])("titles the window on %s as %s", async (path, title) => {
    renderShell(path);
    await screen.findByRole("navigation", { name: "Main Menu" });
    await waitFor(() => expect(document.title).toBe(title));
  });

  it("lets a user move through the sidebar, marking the page and titling the window", async () => {
    const user = userEvent.setup();
    const { router } = renderShell("/app");
    const menu = await screen.findByRole("navigation", { name: "Main Menu" });
    await user.click(within(menu).getByRole("link", { name: "Timesheet" }));
    expect(await screen.findByRole("heading", { name: "Timesheets page" })).toBeInTheDocument();
    expect(router.state.location.pathname).toBe("/app/timesheets");
    expect(within(menu).getByRole("link", { name: "Timesheet" })).toHaveClass("bg-sidebar-active");
    expect(within(menu).getByRole("link", { name: "Overview" })).not.toHaveClass("bg-sidebar-active");
    expect(document.title).toBe("Timesheet | VELMORA");
    // Secondary pages live in the account menu, never in the sidebar.
    expect(within(menu).queryByRole("link", { name: "Timeline" })).not.toBeInTheDocument();
  });

  it.each([
    [0, "Account menu", false],
    [3, "Account menu, unread announcements", true],
  ])("with %i unread announcements names the account button %s", async (count, name, dot) => {
    service.unread = count;
    renderShell();
    const button = await screen.findByRole("button", { name });
    expect(button.querySelector("[data-unread-dot]") !== null).toBe(dot);
    await userEvent.click(button);
    expect(screen.queryByRole("img", { name: "Unread announcements" }) !== null).toBe(dot);
  });

  it("opens the announcements popover from the menu and closes it with Escape", async () => {
    renderShell();
    const user = await openMenu();
    await user.click(screen.getByRole("button", { name: "Announcements" }));
    expect(screen.getByRole("dialog", { name: "Announcements" })).toHaveFocus();
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog", { name: "Announcements" })).not.toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Account menu" })).toHaveFocus();
  });

  it("offers search only to users with the intelligence area", async () => {
    renderShell("/app", member);
    await openMenu();
    expect(screen.getByRole("link", { name: "Settings" })).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Search" })).not.toBeInTheDocument();
  });

  it.each([
    [[], false],
    [[{ project_id: 12 }], true],
  ])("shows Forms to an employee with the forms area only with assignments (%o)", async (assignments, shown) => {
    service.assignments = assignments;
    renderShell("/app/timesheets", { ...member, permissions: ["forms"] });
    const menu = await screen.findByRole("navigation", { name: "Main Menu" });
    await waitFor(() => expect(service.requests).toContain("GET /field-forms/availability"));
    await waitFor(() => expect(within(menu).queryByRole("link", { name: "Forms" }) !== null).toBe(shown));
    expect(within(menu).getByRole("link", { name: "Projects" })).toBeInTheDocument();
  });

  it("asks an administrator's browser nothing about form assignments", async () => {
    renderShell("/app/timesheets", admin);
    const menu = await screen.findByRole("navigation", { name: "Main Menu" });
    expect(within(menu).getByRole("link", { name: "Forms" })).toBeInTheDocument();
    expect(service.requests).not.toContain("GET /field-forms/availability");
  });

  it("logs out even when the service is unreachable", async () => {
    const { router, client } = renderShell();
    const user = await openMenu();
    service.down = true;
    await user.click(screen.getByRole("button", { name: "Logout" }));
    expect(await screen.findByRole("heading", { name: "Sign-in page" })).toBeInTheDocument();
    expect(service.requests).toContain("POST /auth/logout");
    expect(useAuthStore.getState().token).toBeNull();
    expect(client.getQueryData(["current-user"])).toBeUndefined();
    expect(router.state.historyAction).toBe("REPLACE");
  });

  it("shows a stored light appearance before the service answers, and turns dark when the shell goes", async () => {
    localStorage.setItem("velmora-appearance-v1:owner%40example.com", "light");
    service.appearanceAnswer = new Promise(() => undefined);
    const { unmount } = renderShell();
    await screen.findByRole("navigation", { name: "Main Menu" });
    expect(document.documentElement.getAttribute("data-theme")).toBe("light");
    unmount();
    expect(document.documentElement.getAttribute("data-theme")).toBe("dark");
  });

  it("follows the service's appearance once it answers, and remembers it on the device", async () => {
    service.appearance = "light";
    renderShell();
    await waitFor(() => expect(document.documentElement.getAttribute("data-theme")).toBe("light"));
    expect(localStorage.getItem("velmora-appearance-v1:owner%40example.com")).toBe("light");
  });
});

describe("global search", () => {
  async function openSearch() {
    const user = userEvent.setup();
    await openMenu(user);
    await user.click(screen.getByRole("button", { name: "Search" }));
    const input = screen.getByRole("searchbox", { name: "Search Velmora" });
    expect(input).toHaveFocus();
    return { user, input };
  }

  const searches = () => service.requests.filter((request) => request.startsWith("GET /search"));

  // The debounce runs on fake timers, switched on once the box is open; typing is
  // simulated with plain change events, which need no timers of their own.
  function typeOnFakeTimers(input: HTMLElement) {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    return (value: string) => fireEvent.change(input, { target: { value } });
  }

  it("sends one request for the whole word, 220 ms after the last key", async () => {
    service.search = () => ({ businesses: [], contacts: [], command_center: [], timeline: [] });
    renderShell();
    const { input } = await openSearch();
    const typeText = typeOnFakeTimers(input);
    typeText("r");
    typeText("ro");
    await act(() => vi.advanceTimersByTimeAsync(150));
    typeText("roo");
    await act(() => vi.advanceTimersByTimeAsync(219));
    expect(searches()).toEqual([]);
    expect(screen.getByText("Searching")).toBeInTheDocument();
    await act(() => vi.advanceTimersByTimeAsync(1));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(searches()).toEqual(["GET /search?q=roo"]);
    expect(screen.getByText("No results")).toBeInTheDocument();
  });

  it("shows no panel and sends nothing for blanks", async () => {
    renderShell();
    const { input } = await openSearch();
    const typeText = typeOnFakeTimers(input);
    typeText("   ");
    await act(() => vi.advanceTimersByTimeAsync(500));
    expect(searches()).toEqual([]);
    expect(screen.queryByText("Searching")).not.toBeInTheDocument();
  });

  it("groups results with badges and type labels, and follows a chosen result", async () => {
    service.search = () => ({
      businesses: [],
      contacts: [{ id: 4, type: "contact", title: "Rosa Diaz", business_id: "7", url: "/app/contacts/4" }],
      command_center: [{ id: 9, type: "command_center_item", title: "Roof estimate", url: "/app/command-center" }],
      timeline: [{ id: 3, type: "site_visit", title: "Roof check", subtitle: "Yesterday", url: "/app/timeline" }],
    });
    const { router } = renderShell();
    const { user, input } = await openSearch();
    await user.type(input, "ro");
    const contacts = await screen.findByRole("region", { name: "Contacts" });
    expect(screen.queryByRole("region", { name: "Businesses" })).not.toBeInTheDocument();
    expect(within(contacts).getByTitle("Acme Roofing")).toBeInTheDocument();
    const commandCenter = screen.getByRole("region", { name: "Command Center" });
    expect(within(commandCenter).getByText("Command Center item")).toBeInTheDocument();
    expect(within(commandCenter).queryByTitle("Acme Roofing")).not.toBeInTheDocument();
    expect(within(screen.getByRole("region", { name: "Timeline" })).getByText("Yesterday")).toBeInTheDocument();

    await user.click(within(contacts).getByRole("button", { name: /Rosa Diaz/ }));
    expect(await screen.findByRole("heading", { name: "Contact page" })).toBeInTheDocument();
    expect(router.state.location.pathname).toBe("/app/contacts/4");
    expect(document.querySelector("[data-profile-menu]")).toBeNull();
  });

  it("explains a failed search with the service's message", async () => {
    service.search = () => {
      throw new ApiError("Search is paused for maintenance.", 503);
    };
    apiRequest.mockImplementation((path: string, options?: { method?: string }) =>
      path.startsWith("/search?")
        ? Promise.reject(new ApiError("Search is paused for maintenance.", 503))
        : answer(path, options),
    );
    renderShell();
    const { user, input } = await openSearch();
    await user.type(input, "x");
    expect(await screen.findByText("Search is unavailable")).toBeInTheDocument();
    expect(screen.getByText("Search is paused for maintenance.")).toBeInTheDocument();
  });
});
