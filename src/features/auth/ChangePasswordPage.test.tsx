import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { useAuthStore } from "../../lib/tokenStore";
import { ChangePasswordPage } from "./ChangePasswordPage";
import { installFakeDesktopShell, type FakeDesktopShell } from "@/test/fakeDesktopShell";
import { json, routeKey, type Handler } from "../../test/fakeApi";

// Typing through whole forms is slow on a busy machine.
vi.setConfig({ testTimeout: 20_000 });

vi.mock("../../lib/desktop/httpTransport", () => ({
  desktopFetch: (url: string, init: RequestInit) => window.fetch(url, init),
}));

const TEMPORARY_USER = {
  id: 7,
  email: "crew@example.com",
  full_name: "Crew",
  role: "member",
  is_owner: false,
  must_change_password: true,
  legal_acceptance_required: false,
};

let routes: Record<string, Handler>;
let requests: Array<{ key: string; body: unknown }>;
let shell: FakeDesktopShell | null = null;
const originalStore = useAuthStore.getState();

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  useAuthStore.setState({ ...originalStore, token: "temporary-session" });
  requests = [];
  routes = { "GET /auth/me": () => json(200, TEMPORARY_USER) };
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const key = routeKey(input, init);
    requests.push({ key, body: typeof init.body === "string" ? JSON.parse(init.body) : undefined });
    const handler = routes[key];
    return handler ? handler(init) : json(404, { detail: "Not found" });
  });
});

afterEach(() => {
  shell?.uninstall();
  shell = null;
  vi.restoreAllMocks();
});

function Where() {
  const location = useLocation();
  return <p data-testid="where">{location.pathname + location.search}</p>;
}

function renderPage() {
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  queryClient.setQueryData(["businesses"], [{ id: 1 }]);
  render(
    <QueryClientProvider client={queryClient}>
      <MemoryRouter initialEntries={["/change-password"]}>
        <Routes>
          <Route path="/change-password" element={<ChangePasswordPage />} />
          <Route path="*" element={<Where />} />
        </Routes>
      </MemoryRouter>
    </QueryClientProvider>,
  );
  return queryClient;
}

async function fillForm(current: string, next: string, confirm: string) {
  const user = userEvent.setup();
  await user.type(await screen.findByLabelText("Temporary password"), current);
  await user.type(screen.getByLabelText("New password"), next);
  await user.type(screen.getByLabelText("Confirm new password"), confirm);
  return user;
}

const changeRequests = () => requests.filter((entry) => entry.key === "POST /auth/change-password");

describe("ChangePasswordPage gate", () => {
  it.each([
    { name: "no token", token: null, me: () => json(200, TEMPORARY_USER), to: "/login" },
    { name: "a refused current user", token: "t", me: () => json(401, { detail: "Not authenticated" }), to: "/login" },
    {
      name: "no temporary password",
      token: "t",
      me: () => json(200, { ...TEMPORARY_USER, must_change_password: false }),
      to: "/app",
    },
  ])("sends a visitor with $name to $to", async ({ token, me, to }) => {
    useAuthStore.setState({ token });
    routes["GET /auth/me"] = me;
    renderPage();
    expect(await screen.findByTestId("where")).toHaveTextContent(new RegExp(`^${to}$`));
  });

  it("shows the form with the user's e-mail for the password manager", async () => {
    renderPage();
    expect(await screen.findByRole("heading", { name: "Create your password" })).toBeInTheDocument();
    const username = document.getElementById("change-password-username") as HTMLInputElement;
    expect(username.value).toBe("crew@example.com");
    expect(username).toHaveAttribute("autocomplete", "username");
    expect(screen.getByRole("button", { name: "Continue to VELMORA" })).toBeEnabled();
  });
});

describe("ChangePasswordPage submission", () => {
  it("refuses differing new passwords without a request and hides an earlier error", async () => {
    routes["POST /auth/change-password"] = () => json(400, { detail: "Current password is incorrect." });
    renderPage();
    const reported: string[] = [];
    vi.spyOn(HTMLInputElement.prototype, "reportValidity").mockImplementation(function (this: HTMLInputElement) {
      reported.push(this.validationMessage);
      return false;
    });
    const user = await fillForm("temp-pass-1", "brand-new-pass", "brand-new-pass");
    await user.click(screen.getByRole("button", { name: "Continue to VELMORA" }));
    expect(await screen.findByText("Current password is incorrect.")).toBeInTheDocument();

    await user.type(screen.getByLabelText("Confirm new password"), "x");
    await user.click(screen.getByRole("button", { name: "Continue to VELMORA" }));
    expect(reported).toEqual(["New passwords do not match."]);
    expect(screen.queryByText("Current password is incorrect.")).not.toBeInTheDocument();
    expect(changeRequests()).toHaveLength(1);
    // The message is cleared again so that the next attempt is judged afresh.
    expect((screen.getByLabelText("Confirm new password") as HTMLInputElement).validationMessage).toBe("");
  });

  it("shows the service's refusal and keeps what was typed", async () => {
    routes["POST /auth/change-password"] = () =>
      json(400, { detail: "Choose a different password. This password is known to be compromised or too common." });
    renderPage();
    const user = await fillForm("temp-pass-1", "password123", "password123");
    await user.click(screen.getByRole("button", { name: "Continue to VELMORA" }));
    expect(
      await screen.findByText("Choose a different password. This password is known to be compromised or too common."),
    ).toBeInTheDocument();
    expect(screen.getByLabelText("New password")).toHaveValue("password123");
    expect(useAuthStore.getState().token).toBe("temporary-session");
  });

  it("shows the connection message when the service cannot be reached", async () => {
    routes["POST /auth/change-password"] = () => Promise.reject(new TypeError("Failed to fetch"));
    renderPage();
    const user = await fillForm("temp-pass-1", "brand-new-pass", "brand-new-pass");
    await user.click(screen.getByRole("button", { name: "Continue to VELMORA" }));
    expect(await screen.findByText("Unable to connect to VELMORA. Check your connection and try again.")).toBeInTheDocument();
  });

  it.each([
    { name: "in a browser", withShell: false, shellFails: false },
    { name: "in the desktop shell", withShell: true, shellFails: false },
    { name: "when the desktop shell cannot end its session", withShell: true, shellFails: true },
  ])("signs out completely after a change $name", async ({ withShell, shellFails }) => {
    if (withShell) {
      shell = installFakeDesktopShell("temporary-session");
      if (shellFails) {
        shell.handle("logout_native_session", () => {
          throw "shell busy";
        });
      }
    }
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    let release!: () => void;
    routes["POST /auth/change-password"] = () =>
      new Promise((resolve) => (release = () => resolve(new Response(null, { status: 204 }))));
    const queryClient = renderPage();
    const user = await fillForm("temp-pass-1", "brand-new-pass", "brand-new-pass");
    await user.click(screen.getByRole("button", { name: "Continue to VELMORA" }));
    expect(await screen.findByRole("button", { name: "Changing password" })).toBeDisabled();
    release();

    expect(await screen.findByTestId("where")).toHaveTextContent("/login?passwordChanged=1");
    expect(changeRequests()[0].body).toEqual({
      current_password: "temp-pass-1",
      new_password: "brand-new-pass",
      confirm_new_password: "brand-new-pass",
    });
    expect(useAuthStore.getState().token).toBeNull();
    expect(queryClient.getQueryData(["current-user"])).toBeUndefined();
    expect(queryClient.getQueryData(["businesses"])).toBeUndefined();
    if (shell) await waitFor(() => expect(shell!.commands).toContain("logout_native_session"));
  });
});
