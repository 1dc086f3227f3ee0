import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter, Route, Routes } from "react-router";
import { getApiBaseUrl } from "../../lib/api";
import { useAuthStore } from "../../lib/tokenStore";
import { LoginPage } from "./LoginPage";
import { installFakeDesktopShell, type FakeDesktopShell } from "@/test/fakeDesktopShell";
import { routeKey } from "@/test/fakeApi";
import { Where } from "../../test/Where";

// The service is faked at fetch, also while the fake shell is installed.
vi.mock("@/lib/apiTransport", () => ({ transportFetch: (url: string, init: RequestInit) => window.fetch(url, init) }));

const originalStore = useAuthStore.getState();
let shell: FakeDesktopShell | null = null;
let loginAnswer: () => Response | Promise<Response>;
let loginBodies: Array<Record<string, unknown>>;
let currentUser: Record<string, unknown>;
let requested: string[];

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  useAuthStore.setState({ ...originalStore, token: null });
  loginBodies = [];
  loginAnswer = () => new Response(JSON.stringify({ access_token: "browser-token" }), { status: 200 });
  currentUser = { id: 4, email: "owner@example.com", role: "admin", is_owner: true, is_operator: false };
  requested = [];
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const key = routeKey(input, init);
    requested.push(key);
    if (key === "GET /auth/me") return new Response(JSON.stringify(currentUser), { status: 200 });
    loginBodies.push(JSON.parse(String(init.body)));
    return loginAnswer();
  });
});

afterEach(() => {
  shell?.uninstall();
  shell = null;
  vi.restoreAllMocks();
});

function renderLogin(entry = "/login", client = new QueryClient()) {
  render(
    <QueryClientProvider client={client}>
      <MemoryRouter initialEntries={[entry]}>
        <Routes>
          <Route path="/login" element={<LoginPage />} />
          <Route path="*" element={<Where />} />
        </Routes>
      </MemoryRouter>
    </QueryClientProvider>,
  );
  return client;
}

async function fillAndSubmit(email: string, password: string) {
  const user = userEvent.setup();
  await user.type(screen.getByLabelText("Email"), email);
  await user.type(screen.getByLabelText("Password"), password);
  await user.click(screen.getByRole("button", { name: /sign in/i }));
  return user;
}

describe("in a browser", () => {
  it.each([
    ["/login?returnTo=%2Fconsole%2Freviews", "/console/reviews"],
    ["/login?returnTo=%2Fapp%2Fsettings%23leave-a-review", "/app/settings#leave-a-review"],
    ["/login?returnTo=https%3A%2F%2Fevil.example%2Fconsole", "/app"],
    ["/login?returnTo=%2F%2Fevil.example%2Fconsole", "/app"],
    ["/login", "/app"],
  ])("after signing in from %s lands on %s", async (entry, expected) => {
    renderLogin(entry);
    await fillAndSubmit("owner@example.com", "secret");
    expect(await screen.findByTestId("where")).toHaveTextContent(expected);
  });

  it.each([
    ["an operator without a return path", true, "/login", "/console"],
    ["a customer's user", false, "/login", "/app"],
    ["an operator with an accepted return path", true, "/login?returnTo=%2Fconsole%2Freviews", "/console/reviews"],
  ])("sends %s to the right home, reading only who signed in", async (_label, operator, entry, expected) => {
    currentUser = { ...currentUser, is_operator: operator };
    renderLogin(entry);
    await fillAndSubmit("someone@example.com", "secret");
    expect(await screen.findByTestId("where")).toHaveTextContent(new RegExp(`^${expected}$`));
    expect(requested.every((key) => key === "POST /auth/login" || key === "GET /auth/me")).toBe(true);
  });

  it("sends the typed values untrimmed, clears the old cache and remembers the token in local storage", async () => {
    const client = new QueryClient();
    client.setQueryData(["current-user"], { email: "previous@example.com" });
    renderLogin("/login", client);
    await fillAndSubmit("  owner@example.com", " secret ");
    await screen.findByTestId("where");
    expect(loginBodies[0]).toMatchObject({ email: "owner@example.com", password: " secret " });
    expect(localStorage.getItem("project-velmora-token")).toBe("browser-token");
    expect(sessionStorage.getItem("project-velmora-token")).toBeNull();
    // The new session's own user, read to choose where it lands.
    expect(client.getQueryData(["current-user"])).toEqual(currentUser);
  });

  it("keeps the token in session storage when Remember Me is unchecked", async () => {
    renderLogin();
    await userEvent.click(screen.getByRole("checkbox", { name: "Remember Me" }));
    await fillAndSubmit("owner@example.com", "secret");
    await screen.findByTestId("where");
    expect(sessionStorage.getItem("project-velmora-token")).toBe("browser-token");
    expect(localStorage.getItem("project-velmora-token")).toBeNull();
  });

  it.each([
    [
      "the service's message for a refusal",
      () => new Response(JSON.stringify({ detail: "Invalid email or password." }), { status: 401 }),
      "Invalid email or password.",
      false,
      false,
    ],
    [
      "the connection message and the service address when offline",
      () => Promise.reject(new TypeError("Failed to fetch")),
      "Unable to connect to VELMORA. Check your connection and try again.",
      true,
      false,
    ],
    [
      "a resend link when the e-mail is not verified, whatever the letter case",
      () => new Response(JSON.stringify({ detail: "Please Verify your email before signing in." }), { status: 403 }),
      "Please Verify your email before signing in.",
      false,
      true,
    ],
  ])("shows %s and keeps the form filled", async (_label, answer, message, showsAddress, showsResend) => {
    loginAnswer = answer;
    renderLogin();
    await fillAndSubmit("owner@example.com", "wrong");
    expect(await screen.findByText(message)).toBeInTheDocument();
    expect(screen.queryByText(getApiBaseUrl()) !== null).toBe(showsAddress);
    expect(screen.queryByRole("link", { name: "Resend verification email" }) !== null).toBe(showsResend);
    expect(screen.getByLabelText("Email")).toHaveValue("owner@example.com");
    expect(screen.getByLabelText("Password")).toHaveValue("wrong");
    expect(screen.getByRole("button", { name: /sign in/i })).toBeEnabled();
    expect(useAuthStore.getState().token).toBeNull();
  });

  it("shows the password-changed notice, the account links and a working visibility toggle", async () => {
    renderLogin("/login?passwordChanged=1");
    expect(screen.getByText("Password changed. Sign in with your new password.")).toBeInTheDocument();
    for (const name of ["Create Account", "Forgot Password", "Recover Account", "Resend Verification Email", "Support"]) {
      expect(screen.getByRole("link", { name })).toBeInTheDocument();
    }
    const toggle = screen.getByRole("button", { name: "Show password" });
    expect(screen.getByLabelText("Password")).toHaveAttribute("type", "password");
    await userEvent.click(toggle);
    expect(screen.getByRole("button", { name: "Hide password" })).toHaveAttribute("aria-pressed", "true");
    expect(screen.getByLabelText("Password")).toHaveAttribute("type", "text");
  });

  it.each([
    ["with an accepted return path", "/login?returnTo=%2Fconsole", false, "/console"],
    ["who is an operator", "/login", true, "/console"],
    ["of a customer", "/login", false, "/app"],
  ])("sends a signed-in visitor %s on at once", async (_label, entry, operator, expected) => {
    currentUser = { ...currentUser, is_operator: operator };
    useAuthStore.setState({ token: "already" });
    renderLogin(entry);
    expect(await screen.findByTestId("where")).toHaveTextContent(new RegExp(`^${expected}$`));
  });

  it("sends the user to the customer application when who signed in cannot be read", async () => {
    const fetchMock = vi.mocked(window.fetch);
    const answer = fetchMock.getMockImplementation()!;
    fetchMock.mockImplementation(async (input, init = {}) =>
      routeKey(input, init) === "GET /auth/me" ? new Response("{}", { status: 500 }) : answer(input, init),
    );
    renderLogin();
    await fillAndSubmit("owner@example.com", "secret");
    expect(await screen.findByTestId("where")).toHaveTextContent(/^\/app$/);
  });
});

it.each([
  ["in a browser", false],
  ["in the desktop shell", true],
])("names the window after itself %s, not after the page signed out of", (_where, desktop) => {
  if (desktop) shell = installFakeDesktopShell(null);
  document.title = "Settings | VELMORA";
  renderLogin();
  expect(document.title).toBe("VELMORA");
});

describe("in the desktop shell", () => {
  it("signs in natively with the trimmed e-mail, clears the password at once and lands on /app", async () => {
    shell = installFakeDesktopShell(null);
    let finish: (() => void) | null = null;
    shell.handle("sign_in_windows", () => {
      shell!.session.token = "native-token";
      return new Promise<null>((resolve) => {
        finish = () => resolve(null);
      });
    });
    renderLogin("/login?returnTo=%2Fconsole");
    await fillAndSubmit("  owner@example.com  ", " p w ");
    expect(screen.getByLabelText("Password")).toHaveValue("");
    expect(screen.getByRole("button", { name: "Signing in…" })).toBeDisabled();
    expect(shell.invoke).toHaveBeenCalledWith("sign_in_windows", { email: "owner@example.com", password: " p w " });
    await act(async () => finish!());
    expect(await screen.findByTestId("where")).toHaveTextContent(/^\/app$/);
    expect(useAuthStore.getState().token).toBe("native-token");
    expect(sessionStorage.getItem("project-velmora-token")).toBe("native-token");
  });

  it("lands an operator on the console", async () => {
    shell = installFakeDesktopShell(null);
    currentUser = { ...currentUser, is_operator: true };
    shell.handle("sign_in_windows", () => {
      shell!.session.token = "native-token";
      return null;
    });
    renderLogin();
    await fillAndSubmit("operator@example.com", "secret");
    expect(await screen.findByTestId("where")).toHaveTextContent(/^\/console$/);
    expect(requested).toEqual(["GET /auth/me"]);
  });

  it.each([
    ["/login?passwordChanged=1", true],
    ["/login", false],
  ])("at %s shows the password-changed notice: %s", (entry, shown) => {
    shell = installFakeDesktopShell(null);
    renderLogin(entry);
    expect(screen.getByLabelText("Email")).toBeInTheDocument();
    expect(screen.queryByText("Password changed. Sign in with your new password.") !== null).toBe(shown);
  });

  it("shows the shell's sentence on failure, with the password field emptied", async () => {
    shell = installFakeDesktopShell(null);
    shell.handle("sign_in_windows", () => {
      throw "Invalid email or password.";
    });
    renderLogin();
    await fillAndSubmit("owner@example.com", "wrong");
    expect(await screen.findByRole("alert")).toHaveTextContent("Invalid email or password.");
    expect(screen.getByLabelText("Password")).toHaveValue("");
    expect(screen.getByLabelText("Email")).toHaveValue("owner@example.com");
    expect(screen.getByRole("button", { name: "Sign In" })).toBeEnabled();
  });

  it("starts nothing on a second press while a sign-in runs", async () => {
    shell = installFakeDesktopShell(null);
    shell.handle("sign_in_windows", () => new Promise(() => undefined));
    renderLogin();
    await fillAndSubmit("owner@example.com", "pw");
    const form = screen.getByRole("button", { name: "Signing in…" }).closest("form")!;
    form.requestSubmit();
    form.requestSubmit();
    await waitFor(() => expect(shell!.commands.filter((c) => c === "sign_in_windows")).toHaveLength(1));
  });

  it.each([
    ["a signed-in user", "tok", true, "/app"],
    ["another shell window", null, false, null],
  ])("for %s shows the right face", async (_label, token, mainWindow, expected) => {
    shell = installFakeDesktopShell(token, { nativeForm: mainWindow });
    useAuthStore.setState({ token });
    renderLogin("/login?returnTo=%2Fconsole");
    if (expected) {
      expect(await screen.findByTestId("where")).toHaveTextContent(/^\/app$/);
    } else {
      expect(screen.getByText("Opening VELMORA…")).toBeInTheDocument();
      expect(screen.queryByLabelText("Email")).not.toBeInTheDocument();
    }
  });
});
