import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { json, routeKey } from "@/test/fakeApi";
import { useAuthStore } from "@/lib/tokenStore";
import { useMenuSections } from "@/lib/navigation/navigationLayout";
import { DEFAULT_NAVIGATION_PREFERENCES, useNavigationPreferences } from "@/lib/navigation/navigationPreferences";
import { NavigationSettings } from "./NavigationSettings";

let puts: Array<{ order: string[]; hidden_ids: string[] }>;

function renderAs(user: Record<string, unknown>) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  client.setQueryData(["current-user"], { id: 1, email: "dana@example.com", full_name: "Dana", ...user });
  render(
    <QueryClientProvider client={client}>
      <NavigationSettings />
    </QueryClientProvider>,
  );
}

beforeEach(() => {
  puts = [];
  localStorage.clear();
  useMenuSections.getState().reset();
  useAuthStore.setState({ token: "token-dana" });
  useNavigationPreferences.getState().applyBackendPreferences(DEFAULT_NAVIGATION_PREFERENCES);
  vi.spyOn(console, "info").mockImplementation(() => undefined);
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: RequestInfo | URL, init: RequestInit = {}) => {
      if (routeKey(input, init) !== "PUT /settings/navigation") return json(404, { detail: "Not Found" });
      const body = JSON.parse(String(init.body));
      puts.push(body);
      return json(200, body);
    }),
  );
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("NavigationSettings", () => {
  it("moves with the arrow keys in the stored order, saving nothing at the ends", async () => {
    renderAs({ role: "admin", is_owner: true });
    const overview = screen.getByRole("button", { name: "Move Overview" });
    overview.focus();
    await userEvent.keyboard("{ArrowUp}");
    expect(puts).toEqual([]);
    await userEvent.keyboard("{ArrowDown}");
    await waitFor(() => expect(puts).toHaveLength(1));
    expect(puts[0].order.slice(0, 2)).toEqual(["command-center", "home"]);
    // Intelligence is followed only by Settings, which is not listed: Down still moves it.
    screen.getByRole("button", { name: "Move Intelligence" }).focus();
    await userEvent.keyboard("{ArrowDown}");
    await waitFor(() => expect(puts).toHaveLength(2));
    expect(puts[1].order.slice(-2)).toEqual(["settings", "intelligence"]);
  });

  it("lets a member hide no everyday page, and an administrator hide Chat and choose sections", async () => {
    renderAs({ role: "member", is_owner: false });
    for (const name of ["Projects", "Chat", "Time Clock", "Timesheet", "Improvements"]) {
      expect(screen.getByRole("switch", { name: `${name} visible` })).toBeDisabled();
    }
    expect(screen.queryByRole("switch", { name: "Employees visible" })).toBeNull();
    document.body.innerHTML = "";

    renderAs({ role: "admin", is_owner: false });
    expect(screen.getByRole("switch", { name: "Employees visible" })).toBeDisabled();
    await userEvent.click(screen.getByRole("switch", { name: "Chat visible" }));
    await waitFor(() => expect(puts.at(-1)?.hidden_ids).toEqual(["chat"]));
    expect(screen.getByRole("switch", { name: "Chat visible" })).toHaveAttribute("aria-checked", "false");
    expect(screen.queryByRole("combobox", { name: "Timeline Section" })).toBeNull();
    await userEvent.selectOptions(screen.getByRole("combobox", { name: "Chat Section" }), "Business");
    expect(JSON.parse(localStorage.getItem("velmora-qa-menu-sections-v1")!)).toEqual({ chat: "business" });
    expect(puts).toHaveLength(1);

    await userEvent.click(screen.getByRole("button", { name: "Reset to Default" }));
    await waitFor(() => expect(puts.at(-1)).toEqual({ order: DEFAULT_NAVIGATION_PREFERENCES.order, hidden_ids: [] }));
    expect(localStorage.getItem("velmora-qa-menu-sections-v1")).toBeNull();
    expect(screen.getByText("Backend")).toBeInTheDocument();
  });
});
