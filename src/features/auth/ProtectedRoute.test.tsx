import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider, useQuery } from "@tanstack/react-query";
import type { ReactNode } from "react";
import { MemoryRouter, Route, Routes } from "react-router";
import { ApiError, apiRequest } from "../../lib/api";
import { useAuthStore } from "../../lib/tokenStore";
import { ProtectedRoute } from "./ProtectedRoute";
import { buildAndroidCalendarIntentUrl } from "./guard/androidCalendarIntent";
import { installFakeDesktopShell, type FakeDesktopShell } from "@/test/fakeDesktopShell";
import { json, routeKey, type Handler } from "../../test/fakeApi";
import { Where } from "../../test/Where";

// Inside the fake shell, requests take the native transport; here it is the same mocked fetch.
vi.mock("../../lib/desktop/httpTransport", () => ({
  desktopFetch: (url: string, init: RequestInit) => window.fetch(url, init),
}));

const ADMIN = {
  id: 1,
  email: "owner@example.com",
  full_name: "Owner",
  role: "admin",
  is_owner: true,
  must_change_password: false,
  legal_acceptance_required: false,
  terms_version: "2026-09-25",
  privacy_version: "2026-09-11",
  eula_version: "2026-07-30",
};

let routes: Record<string, Handler>;
let requests: Array<{ path: string; body: unknown }>;
let shell: FakeDesktopShell | null = null;
const originalStore = useAuthStore.getState();

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  useAuthStore.setState({ ...originalStore, token: "valid-token" });
  requests = [];
  routes = { "GET /auth/me": () => json(200, ADMIN) };
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const key = routeKey(input, init);
    requests.push({ path: key, body: typeof init.body === "string" ? JSON.parse(init.body) : undefined });
    const handler = routes[key];
    return handler ? handler(init) : json(404, { detail: "Not found" });
  });
});

afterEach(() => {
  shell?.uninstall();
  shell = null;
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function renderGuarded(
  entry: string,
  client = new QueryClient({ defaultOptions: { queries: { retry: false } } }),
  page: ReactNode = null,
) {
  const guarded = (
    <ProtectedRoute>
      <h1>Guarded page</h1>
      <Where />
      {page}
    </ProtectedRoute>
  );
  render(
    <QueryClientProvider client={client}>
      <MemoryRouter initialEntries={[entry]}>
        <Routes>
          <Route path="/app/*" element={guarded} />
          <Route path="/console/*" element={guarded} />
          <Route path="/login" element={<Where />} />
          <Route path="/change-password" element={<Where />} />
        </Routes>
      </MemoryRouter>
    </QueryClientProvider>,
  );
  return client;
}

describe("without a token", () => {
  it.each([
    ["/app", "/login"],
    ["/app/projects?x=1", "/login"],
    ["/app/settings#leave-a-review", "/login?returnTo=%2Fapp%2Fsettings%23leave-a-review"],
    ["/console/customers?x=1#y", "/login?returnTo=%2Fconsole%2Fcustomers%3Fx%3D1%23y"],
  ])("%s redirects to %s without asking for the user", async (entry, expected) => {
    useAuthStore.setState({ token: null });
    renderGuarded(entry);
    expect(await screen.findByTestId("where")).toHaveTextContent(expected);
    expect(requests).toHaveLength(0);
  });
});

describe("with a token", () => {
  it.each([
    ["member", "/app", "/app/time-clock", {}],
    ["member", "/app/employees", "/app/time-clock", {}],
    ["member", "/app/projects", "/app/projects", {}],
    ["admin", "/app", "/app", {}],
    ["member", "/app", "/change-password", { must_change_password: true, legal_acceptance_required: true }],
  ])("a %s opening %s ends on %s", async (role, entry, expected, extra) => {
    routes["GET /auth/me"] = () => json(200, { ...ADMIN, role, ...extra });
    renderGuarded(entry);
    expect(await screen.findByTestId("where")).toHaveTextContent(expected);
  });

  it("asks a member with pending legal terms to accept before any redirect, then shows the page afresh", async () => {
    routes["GET /auth/me"] = () => json(200, { ...ADMIN, role: "member", legal_acceptance_required: true });
    routes["POST /auth/legal-acceptance"] = () => json(200, { ...ADMIN, role: "member", legal_acceptance_required: false });
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    const refuse = (error: ApiError) => () => Promise.reject(error);
    await client.prefetchQuery({
      queryKey: ["projects"],
      queryFn: refuse(new ApiError("Accept first.", 428, { code: "legal_acceptance_required" })),
    });
    await client.prefetchQuery({ queryKey: ["leads"], queryFn: refuse(new ApiError("Gone.", 404, "Gone.")) });
    renderGuarded("/app/projects", client);
    const dialog = await screen.findByRole("dialog", { name: "Review and accept to continue" });
    expect(dialog).toHaveTextContent("Terms · 2026-09-25");
    await userEvent.click(screen.getByRole("button", { name: "Accept & Continue" }));
    expect(await screen.findByText("Guarded page")).toBeInTheDocument();
    // Pages refused for want of acceptance load afresh; other failures stay as they were.
    expect(client.getQueryState(["projects"])).toBeUndefined();
    expect(client.getQueryState(["leads"])?.status).toBe("error");
    expect(requests.find((r) => r.path === "POST /auth/legal-acceptance")?.body).toMatchObject({
      terms_version: "2026-09-25",
      privacy_version: "2026-09-11",
      eula_version: "2026-07-30",
    });
  });

  it("keeps the dialog with an alert when the acceptance fails, and lets the user try again", async () => {
    routes["GET /auth/me"] = () => json(200, { ...ADMIN, legal_acceptance_required: true });
    routes["POST /auth/legal-acceptance"] = () => json(500, {});
    renderGuarded("/app");
    await userEvent.click(await screen.findByRole("button", { name: "Accept & Continue" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Acceptance could not be recorded. Please try again.");
    expect(screen.getByRole("button", { name: "Accept & Continue" })).toBeEnabled();
  });

  it("turns a 428 from any request into the acceptance dialog with the required versions, before the refetch returns", async () => {
    let releaseRefetch: (() => void) | null = null;
    const client = renderGuarded("/app");
    await screen.findByText("Guarded page");
    client.setQueryData(["projects"], undefined);
    routes["GET /auth/me"] = () =>
      new Promise((resolve) => {
        releaseRefetch = () => resolve(json(200, { ...ADMIN, legal_acceptance_required: true, terms_version: "2027-01-01" }));
      });
    routes["GET /projects"] = () =>
      json(428, { detail: { code: "legal_acceptance_required", required_versions: { terms: "2027-01-01" } } });
    await act(async () => {
      await apiRequest("/projects").catch(() => undefined);
    });
    const dialog = await screen.findByRole("dialog");
    expect(dialog).toHaveTextContent("Terms · 2027-01-01");
    expect(dialog).toHaveTextContent("Privacy · 2026-09-11");
    expect(releaseRefetch).not.toBeNull();
    await act(async () => releaseRefetch!());
    expect(screen.getByRole("dialog")).toHaveTextContent("Terms · 2027-01-01");
  });

  it("shows the dialog once and sends no request loop when one endpoint answers 428 while the user owes nothing", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    routes["GET /projects"] = () => json(428, { detail: { code: "legal_acceptance_required", required_versions: {} } });
    routes["POST /auth/legal-acceptance"] = () => json(200, ADMIN);
    function ProjectsPage() {
      const projects = useQuery({ queryKey: ["projects"], queryFn: () => apiRequest("/projects") });
      return projects.isError ? <p>Projects could not load</p> : null;
    }
    renderGuarded("/app/projects", undefined, <ProjectsPage />);
    const count = (path: string) => requests.filter((r) => r.path === path).length;
    const dialogsShown: number[] = [];
    const observer = new MutationObserver(() => dialogsShown.push(document.querySelectorAll("[role=dialog]").length));
    observer.observe(document.body, { childList: true, subtree: true });

    expect(await screen.findByRole("dialog", { name: "Review and accept to continue" })).toBeInTheDocument();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(10_000);
    });
    expect(screen.getByRole("dialog")).toBeInTheDocument();
    expect(count("GET /projects")).toBe(1);
    expect(count("GET /auth/me")).toBeLessThanOrEqual(2);
    // The dialog never left and came back.
    expect(dialogsShown.join("")).not.toMatch(/10*1/);

    await userEvent.click(screen.getByRole("button", { name: "Accept & Continue" }));
    expect(await screen.findByText("Projects could not load")).toBeInTheDocument();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(10_000);
    });
    observer.disconnect();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(count("GET /projects")).toBe(2);
    expect(count("GET /auth/me")).toBeLessThanOrEqual(2);
  });

  it("shows the reconnect screen while the user cannot be loaded and recovers by itself", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    routes["GET /auth/me"] = () => json(503, { detail: "Service unavailable" });
    renderGuarded("/app");
    expect(await screen.findByRole("heading", { name: "VELMORA could not reconnect" })).toBeInTheDocument();
    routes["GET /auth/me"] = () => json(200, ADMIN);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(15_000);
    });
    expect(await screen.findByText("Guarded page")).toBeInTheDocument();
  });

  it("keeps a loaded user's page and what was typed through a failed read, with a notice until a read succeeds", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    let down = false;
    const unlessDown = (answer: () => Response) => () => (down ? Promise.reject(new TypeError("Failed to fetch")) : answer());
    routes["GET /projects"] = unlessDown(() => json(200, ["Roof"]));
    routes["GET /auth/me"] = unlessDown(() => json(200, ADMIN));
    function Page() {
      const projects = useQuery({ queryKey: ["projects"], queryFn: () => apiRequest<string[]>("/projects") });
      return (
        <>
          <label>
            Notes
            <input />
          </label>
          <p>{projects.isError ? "Projects could not load" : projects.data?.join()}</p>
        </>
      );
    }
    const client = renderGuarded("/app", undefined, <Page />);
    await userEvent
      .setup({ advanceTimers: vi.advanceTimersByTime })
      .type(await screen.findByLabelText("Notes"), "typed before the outage");
    down = true;
    await act(async () => {
      await Promise.all([
        client.refetchQueries({ queryKey: ["current-user"] }),
        client.refetchQueries({ queryKey: ["projects"] }),
      ]);
    });

    expect(await screen.findByRole("heading", { name: "VELMORA could not reconnect" })).toBeInTheDocument();
    expect(screen.getByRole("status")).toHaveTextContent(
      "Check your connection. VELMORA will retry automatically without leaving this page.",
    );
    expect(screen.getByText("Guarded page")).toBeInTheDocument();
    expect(screen.getByText("Projects could not load")).toBeInTheDocument();
    expect(screen.getByLabelText("Notes")).toHaveValue("typed before the outage");

    down = false;
    await act(async () => {
      await vi.advanceTimersByTimeAsync(15_000);
    });
    await waitFor(() => expect(screen.queryByText("VELMORA could not reconnect")).toBeNull());
    expect(await screen.findByText("Roof")).toBeInTheDocument();
    expect(screen.getByLabelText("Notes")).toHaveValue("typed before the outage");
  });
});

describe("a refused token", () => {
  it("signs out in three steps, even when the shell cannot end its session, and returns to sign-in", async () => {
    shell = installFakeDesktopShell("valid-token");
    shell.handle("logout_native_session", () => {
      throw "Command logout_native_session not allowed by ACL";
    });
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    routes["GET /auth/me"] = () => json(401, { detail: "Could not validate credentials" });
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    client.setQueryData(["projects"], ["cached"]);
    renderGuarded("/app/settings", client);
    expect(await screen.findByTestId("where")).toHaveTextContent("/login?returnTo=%2Fapp%2Fsettings");
    expect(shell.commands).toContain("logout_native_session");
    expect(useAuthStore.getState().token).toBeNull();
    expect(client.getQueryData(["projects"])).toBeUndefined();
  });
});

it("acknowledges the take-over to the desktop shell once the user has loaded", async () => {
  shell = installFakeDesktopShell("valid-token");
  renderGuarded("/app");
  await screen.findByText("Guarded page");
  await waitFor(() => expect(shell!.commands).toContain("complete_native_session_hydration"));
});

describe("Android calendar hand-back", () => {
  const payload = (body: object) => btoa(JSON.stringify(body)).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  const androidState = `h.${payload({ provider: "google", return_client: "android" })}.s`;
  const webState = `h.${payload({ provider: "google", return_client: "web" })}.s`;
  const phone = "Mozilla/5.0 (Linux; ANDROID 15; Pixel 9)";
  const intent = (query: string) => `intent://calendar/oauth?${query}#Intent;scheme=velmora-app;package=com.orvane.velmora;end`;

  it.each([
    [`code=abc&state=${androidState}`, phone, intent(`code=abc&state=${encodeURIComponent(androidState)}`)],
    [
      `error=access_denied&state=${androidState}&scope=x`,
      phone,
      intent(`error=access_denied&state=${encodeURIComponent(androidState)}`),
    ],
    [`code=abc&state=${androidState}`, "Mozilla/5.0 (X11; Linux x86_64)", null],
    [`code=abc&error=x&state=${androidState}`, phone, null],
    [`state=${androidState}`, phone, null],
    [`code=abc&state=${androidState}&state=${androidState}`, phone, null],
    [`code=a&code=b&state=${androidState}`, phone, null],
    [`code=abc&state=${webState}`, phone, null],
    [`code=&state=${androidState}`, phone, null],
    [`error=${"e".repeat(513)}&state=${androidState}`, phone, null],
    [`code=abc&state=${androidState}&pad=${"x".repeat(16_384)}`, phone, null],
  ])("%#: builds the intent address or refuses", (query, userAgent, expected) => {
    expect(buildAndroidCalendarIntentUrl(query, userAgent)).toBe(expected);
  });

  it("hands a phone's browser back to the app without a sign-in", async () => {
    useAuthStore.setState({ token: null });
    vi.spyOn(navigator, "userAgent", "get").mockReturnValue(phone);
    vi.spyOn(console, "error").mockImplementation(() => undefined); // jsdom cannot follow the intent address
    renderGuarded(`/app/calendar?code=abc&state=${androidState}`);
    expect(await screen.findByRole("heading", { name: "Return to VELMORA" })).toBeInTheDocument();
    expect(screen.getByRole("link", { name: "Open VELMORA" })).toHaveAttribute(
      "href",
      intent(`code=abc&state=${encodeURIComponent(androidState)}`),
    );
  });
});
