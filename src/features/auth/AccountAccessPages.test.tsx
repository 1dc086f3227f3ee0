import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { StrictMode } from "react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { useAuthStore } from "../../lib/tokenStore";
import { CreateAccountPage, RequestAccountPage, ResetPasswordPage, VerifyEmailPage } from "./AccountAccessPages";
import { LEGAL_CONSENT } from "./lib/legal";
import { installFakeDesktopShell, type FakeDesktopShell } from "@/test/fakeDesktopShell";
import { json, routeKey, type Handler } from "../../test/fakeApi";

// Typing through whole forms is slow on a busy machine.
vi.setConfig({ testTimeout: 20_000 });

vi.mock("../../lib/desktop/httpTransport", () => ({
  desktopFetch: (url: string, init: RequestInit) => window.fetch(url, init),
}));

const COMPROMISED = "Choose a different password. This password is known to be compromised or too common.";

interface Sent {
  key: string;
  body: Record<string, unknown>;
  headers: Record<string, string>;
}

let routes: Record<string, Handler>;
let sent: Sent[];
let shell: FakeDesktopShell | null = null;
const originalStore = useAuthStore.getState();

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  useAuthStore.setState({ ...originalStore, token: null });
  sent = [];
  routes = {};
  // jsdom lays nothing out; the page's scroll to the first invalid field is recorded instead.
  Element.prototype.scrollIntoView = vi.fn();
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const key = routeKey(input, init);
    sent.push({
      key,
      body: typeof init.body === "string" ? JSON.parse(init.body) : {},
      headers: (init.headers ?? {}) as Record<string, string>,
    });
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

function Where() {
  const location = useLocation();
  return <p data-testid="where">{location.pathname}</p>;
}

function renderAt(entry: string, page: React.ReactNode, { strict = false } = {}) {
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const path = entry.split(/[?#]/)[0];
  const tree = (
    <QueryClientProvider client={queryClient}>
      <MemoryRouter initialEntries={[entry]}>
        <Routes>
          <Route path={path} element={page} />
          <Route path="*" element={<Where />} />
        </Routes>
      </MemoryRouter>
    </QueryClientProvider>
  );
  render(strict ? <StrictMode>{tree}</StrictMode> : tree);
  return queryClient;
}

function inAccountWindow(label = "account") {
  shell = installFakeDesktopShell(null, { nativeForm: false });
  window.__VELMORA_IPC__!.metadata.currentWindow.label = label;
  return shell;
}

const requestsTo = (key: string) => sent.filter((entry) => entry.key === key);

describe("CreateAccountPage", () => {
  async function fillSignUp(values: Partial<Record<string, string>> = {}) {
    const user = userEvent.setup();
    const filled = {
      Name: "Ada Builder",
      "Company Name": "Ada Renovations",
      Email: "ada@example.com",
      "Phone Number": "555 0100 22",
      ...values,
    };
    const enter = async (field: HTMLElement, value: string) => {
      await user.click(field);
      await user.paste(value);
    };
    for (const [label, value] of Object.entries(filled)) if (value) await enter(screen.getByLabelText(label), value);
    const password = values.Password ?? "sturdy-beams-42";
    if (password) await enter(screen.getByLabelText("Password", { selector: "input" }), password);
    return user;
  }
  const createButton = () => screen.getByRole("button", { name: /Create Account|Creating…/ });

  it("registers with the consent and profile, then asks to check the e-mail and allows no second submit", async () => {
    routes["POST /auth/register"] = () => json(201, { message: "ok" });
    renderAt("/signup?native-flow=flow-1", <CreateAccountPage />);
    expect(screen.getByRole("heading", { name: "Create your VELMORA account", level: 1 })).toBeInTheDocument();
    const user = await fillSignUp();
    await user.click(createButton());
    expect(await screen.findByText("Check your email to continue setting up your VELMORA account.")).toBeInTheDocument();
    expect(createButton()).toBeDisabled();
    await user.click(createButton());
    expect(requestsTo("POST /auth/register")).toHaveLength(1);
    const body = requestsTo("POST /auth/register")[0].body;
    expect(body).toMatchObject({
      email: "ada@example.com",
      password: "sturdy-beams-42",
      // Outside the desktop shell the flow id of the address is not passed on.
      native_verification_flow: null,
      full_name: "Ada Builder",
      company_name: "Ada Renovations",
      phone_number: "555 0100 22",
      ...LEGAL_CONSENT,
    });
    expect(body.analytics).toBeTypeOf("object");
    expect(screen.getByLabelText("Email")).toHaveValue("ada@example.com");
  });

  it("passes the desktop shell's verification flow id", async () => {
    inAccountWindow();
    routes["POST /auth/register"] = () => json(201, {});
    renderAt("/signup?native-flow=flow-1", <CreateAccountPage />);
    const user = await fillSignUp();
    await user.click(createButton());
    await screen.findByText("Check your email to continue setting up your VELMORA account.");
    expect(requestsTo("POST /auth/register")[0].body.native_verification_flow).toBe("flow-1");
  });

  it("shows a compromised password under the Password field only, until a new password is typed", async () => {
    routes["POST /auth/register"] = () => json(400, { detail: COMPROMISED });
    renderAt("/signup", <CreateAccountPage />);
    const user = await fillSignUp({ Password: "password123" });
    await user.click(createButton());
    const error = await screen.findByRole("alert");
    expect(error).toHaveAttribute("id", "signup-password-error");
    expect(error).toHaveTextContent(COMPROMISED);
    const password = screen.getByLabelText("Password", { selector: "input" });
    expect(password).toHaveAttribute("aria-invalid", "true");
    expect(password).toHaveAttribute("aria-describedby", "signup-password-error");
    expect(createButton()).toBeEnabled();
    await user.type(password, "-unique-9");
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
    expect(password).not.toHaveAttribute("aria-invalid");
  });

  it("shows any other refusal above the button and allows another try", async () => {
    routes["POST /auth/register"] = () => json(409, { detail: "An account with this email already exists." });
    renderAt("/signup", <CreateAccountPage />);
    const user = await fillSignUp();
    await user.click(createButton());
    expect(await screen.findByText("An account with this email already exists.")).toBeInTheDocument();
    expect(createButton()).toBeEnabled();
  });

  it("marks an e-mail refused by the form's own checks and follows each edit", async () => {
    renderAt("/signup", <CreateAccountPage />);
    const user = await fillSignUp({ Email: "" });
    await user.click(createButton());
    expect(await screen.findByText("Enter your email address.")).toHaveAttribute("id", "signup-email-error");
    expect(requestsTo("POST /auth/register")).toHaveLength(0);
    const email = screen.getByLabelText("Email");
    await waitFor(() => expect(email).toHaveFocus());
    expect(email.scrollIntoView).toHaveBeenCalledWith({ behavior: "smooth", block: "center" });
    await user.type(email, "ada@");
    expect(screen.getByRole("alert")).toHaveTextContent("Enter a valid email address.");
    await user.type(email, "example.com");
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
  });

  it("does not judge a field live before a submit found it invalid", async () => {
    renderAt("/signup", <CreateAccountPage />);
    const user = userEvent.setup();
    await user.type(screen.getByLabelText("Email"), "not-an-address");
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
  });
});

describe("RequestAccountPage", () => {
  it.each([
    { mode: "forgot-password", title: "Reset your password", button: "Send Secure Link" },
    { mode: "recover-account", title: "Recover your account", button: "Send Secure Link" },
    { mode: "verification-email", title: "Resend verification email", button: "Send Verification Email" },
  ] as const)("$mode sends the e-mail to its own path and shows the service's answer", async ({ mode, title, button }) => {
    routes[`POST /auth/${mode}`] = () => json(200, { message: "If the email matches, a link is on its way." });
    renderAt(`/${mode}`, <RequestAccountPage mode={mode} />);
    expect(screen.getByRole("heading", { name: title })).toBeInTheDocument();
    const user = userEvent.setup();
    await user.type(screen.getByLabelText("Email"), "ada@example.com");
    await user.click(screen.getByRole("button", { name: button }));
    expect(await screen.findByText("If the email matches, a link is on its way.")).toBeInTheDocument();
    expect(requestsTo(`POST /auth/${mode}`)[0].body).toEqual({ email: "ada@example.com" });
    expect(requestsTo(`POST /auth/${mode}`)[0].headers.Authorization).toBeUndefined();
  });

  it("hides the earlier notice while a new request runs and shows a failure above the button", async () => {
    let answer: Handler = () => json(200, { message: "Sent." });
    routes["POST /auth/forgot-password"] = (init) => answer(init);
    renderAt("/forgot-password", <RequestAccountPage mode="forgot-password" />);
    const user = userEvent.setup();
    await user.type(screen.getByLabelText("Email"), "ada@example.com");
    await user.click(screen.getByRole("button", { name: "Send Secure Link" }));
    await screen.findByText("Sent.");
    answer = () => json(429, { detail: "Too many requests. Try again later." });
    await user.click(screen.getByRole("button", { name: "Send Secure Link" }));
    expect(await screen.findByText("Too many requests. Try again later.")).toBeInTheDocument();
    expect(screen.queryByText("Sent.")).not.toBeInTheDocument();
  });
});

describe("ResetPasswordPage", () => {
  async function fillPasswords(password = "new-sturdy-pass", confirm = password) {
    const user = userEvent.setup();
    await user.type(screen.getByLabelText("New Password", { selector: "input" }), password);
    await user.type(screen.getByLabelText("Confirm Password", { selector: "input" }), confirm);
    return user;
  }

  it("keeps Update Password disabled without a token or the account-link fragment", () => {
    renderAt("/reset-password", <ResetPasswordPage />);
    expect(screen.getByRole("button", { name: "Update Password" })).toBeDisabled();
  });

  it("sends the link's token and replaces the form with the service's answer", async () => {
    routes["POST /auth/reset-password"] = () =>
      json(200, { message: "Your password has been reset. Sign in with your new password." });
    renderAt("/reset-password?token=reset-1", <ResetPasswordPage />);
    const user = await fillPasswords();
    await user.click(screen.getByRole("button", { name: "Update Password" }));
    expect(await screen.findByText("Your password has been reset. Sign in with your new password.")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Update Password" })).not.toBeInTheDocument();
    const [request] = requestsTo("POST /auth/reset-password");
    expect(request.body).toEqual({ token: "reset-1", password: "new-sturdy-pass", confirm_password: "new-sturdy-pass" });
    expect(request.headers["X-Velmora-Account-Link"]).toBeUndefined();
  });

  it("sends an empty token with the account-link header from the fragment alone, and shows a refusal", async () => {
    routes["POST /auth/reset-password"] = () => json(400, { detail: "Passwords do not match." });
    renderAt("/reset-password#account-link", <ResetPasswordPage />);
    const user = await fillPasswords("new-sturdy-pass", "other-sturdy-pass");
    await user.click(screen.getByRole("button", { name: "Update Password" }));
    expect(await screen.findByText("Passwords do not match.")).toBeInTheDocument();
    const [request] = requestsTo("POST /auth/reset-password");
    expect(request.body.token).toBe("");
    expect(request.headers["X-Velmora-Account-Link"]).toBe("1");
    expect(screen.getByRole("button", { name: "Update Password" })).toBeEnabled();
  });
});

describe("VerifyEmailPage", () => {
  const button = () => screen.queryByRole("button", { name: /Verif/ });

  it("sends nothing and shows only the disabled button without anything to verify", async () => {
    renderAt("/verify-email", <VerifyEmailPage />);
    await act(async () => undefined);
    expect(button()).toHaveTextContent("Verification unavailable");
    expect(button()).toBeDisabled();
    expect(sent).toHaveLength(0);
    expect(screen.queryByText(/invalid/)).not.toBeInTheDocument();
  });

  it("signs the person in when the answer carries a session for /app, once even under a doubled start-up", async () => {
    window.history.replaceState(null, "", "/verify-email?token=verify-1");
    routes["POST /auth/verify-email"] = () => json(200, { access_token: "fresh-session", redirect_to: "/app" });
    const queryClient = renderAt("/verify-email?token=verify-1", <VerifyEmailPage />, { strict: true });
    queryClient.setQueryData(["current-user"], { id: 99 });
    expect(await screen.findByTestId("where")).toHaveTextContent("/app");
    expect(requestsTo("POST /auth/verify-email")).toHaveLength(1);
    expect(requestsTo("POST /auth/verify-email")[0].body).toMatchObject({ token: "verify-1", native_handoff: false });
    expect(useAuthStore.getState().token).toBe("fresh-session");
    expect(sessionStorage.getItem("project-velmora-token")).toBe("fresh-session");
    expect(localStorage.getItem("project-velmora-token")).toBeNull();
    expect(sessionStorage.getItem("project-velmora-companion-welcome")).toBe("1");
    expect(queryClient.getQueryData(["current-user"])).toBeUndefined();
    expect(window.location.search).toBe("");
    window.history.replaceState(null, "", "/");
  });

  it.each([
    {
      name: "a token and the fragment",
      entry: "/verify-email?token=verify-2#account-link",
      token: "verify-2",
      header: undefined,
    },
    { name: "the fragment alone", entry: "/verify-email#account-link", token: "", header: "1" },
  ])("with $name verifies and shows the verified state when no session comes back", async ({ entry, token, header }) => {
    routes["POST /auth/verify-email"] = () => json(200, { redirect_to: "/login" });
    renderAt(entry, <VerifyEmailPage />);
    expect(await screen.findByText("Your email is verified.")).toBeInTheDocument();
    const [request] = requestsTo("POST /auth/verify-email");
    expect(request.body.token).toBe(token);
    expect(request.headers["X-Velmora-Account-Link"]).toBe(header);
    expect(useAuthStore.getState().token).toBeNull();
  });

  it("shows the verified state, not an endless sign-in, when a session comes back for another page", async () => {
    routes["POST /auth/verify-email"] = () => json(200, { access_token: "unused", redirect_to: "/welcome" });
    renderAt("/verify-email?token=verify-3", <VerifyEmailPage />);
    expect(await screen.findByText("Your email is verified.")).toBeInTheDocument();
    expect(screen.queryByText("Signing you in securely…")).not.toBeInTheDocument();
    expect(useAuthStore.getState().token).toBeNull();
  });

  it("shows the refusal and leaves the button unavailable", async () => {
    routes["POST /auth/verify-email"] = () => json(400, { detail: "This verification link is invalid or has expired." });
    renderAt("/verify-email?token=used", <VerifyEmailPage />);
    expect(await screen.findByText("This verification link is invalid or has expired.")).toBeInTheDocument();
    expect(button()).toHaveTextContent("Verification unavailable");
  });

  it("reports a verification that never answers as a connection failure after 30 s", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    routes["POST /auth/verify-email"] = () => new Promise(() => undefined);
    renderAt("/verify-email?token=slow", <VerifyEmailPage />);
    expect(await screen.findByText("Verifying…")).toBeInTheDocument();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(30_000);
    });
    expect(await screen.findByText("Unable to connect to VELMORA. Check your connection and try again.")).toBeInTheDocument();
    expect(button()).toHaveTextContent("Verification unavailable");
  });

  it("ignores the native-callback flag in a plain browser", async () => {
    renderAt("/verify-email?native-callback=1", <VerifyEmailPage />);
    await act(async () => undefined);
    expect(button()).toHaveTextContent("Verification unavailable");
    expect(screen.queryByText(/callback/)).not.toBeInTheDocument();
  });

  it.each([
    {
      name: "a window other than the account window",
      label: "main",
      answer: () => "token",
      text: "This verification callback is invalid or has already been used.",
    },
    {
      name: "a token already taken",
      label: "account",
      answer: () => null,
      text: "This verification callback is invalid or has already been used.",
    },
    {
      name: "a refused command",
      label: "account",
      answer: () => {
        throw "denied";
      },
      text: "This verification callback is invalid.",
    },
  ])("reports $name on the native callback without a request", async ({ label, answer, text }) => {
    inAccountWindow(label).handle("take_native_verification_callback", answer);
    renderAt("/verify-email?native-callback=1", <VerifyEmailPage />);
    expect(await screen.findByText(text)).toBeInTheDocument();
    expect(button()).toHaveTextContent("Verification unavailable");
    expect(sent).toHaveLength(0);
  });

  it("verifies the shell's stored token in the account window and returns to the main window's sign-in", async () => {
    const account = inAccountWindow();
    account.handle("take_native_verification_callback", () => "native-token");
    account.handle("return_to_native_login", () => null);
    routes["POST /auth/verify-email"] = () => json(200, { access_token: "native-session", redirect_to: "/app" });
    renderAt("/verify-email?native-callback=1", <VerifyEmailPage />, { strict: true });
    expect(await screen.findByText("Your email is verified.")).toBeInTheDocument();
    expect(requestsTo("POST /auth/verify-email")).toHaveLength(1);
    expect(requestsTo("POST /auth/verify-email")[0].body).toMatchObject({ token: "native-token", native_handoff: true });
    expect(account.commands.filter((name) => name === "take_native_verification_callback")).toHaveLength(1);
    // The shell signs in natively; the account window never takes the session itself.
    expect(useAuthStore.getState().token).toBeNull();
    await userEvent.setup().click(screen.getByRole("link", { name: "Back to Sign In" }));
    expect(account.commands).toContain("return_to_native_login");
    expect(screen.queryByTestId("where")).not.toBeInTheDocument();
  });
});
