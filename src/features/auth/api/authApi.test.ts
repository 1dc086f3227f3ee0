import { useAuthStore } from "../../../lib/tokenStore";
import {
  acceptLegalVersions,
  authorizeHandoffIntent,
  changePassword,
  createHandoffIntent,
  loginWithPassword,
  logout,
  readHandoffBrowserStatus,
  refreshSession,
  registerAccount,
  requestAccountLink,
  resetPassword,
  submitEmailVerification,
} from "./authApi";
import { LEGAL_CONSENT } from "../lib/legal";

interface Sent {
  url: string;
  method: string;
  headers: Record<string, string>;
  body: Record<string, unknown> | undefined;
}

let sent: Sent[];
let answer: () => Response;

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  useAuthStore.setState({ token: "stored-token" });
  sent = [];
  answer = () => new Response(JSON.stringify({ ok: true }), { status: 200 });
  vi.spyOn(window, "fetch").mockImplementation(async (input, init) => {
    sent.push({
      url: String(input),
      method: init?.method ?? "GET",
      headers: (init?.headers ?? {}) as Record<string, string>,
      body: typeof init?.body === "string" ? JSON.parse(init.body) : undefined,
    });
    return answer();
  });
});

afterEach(() => vi.restoreAllMocks());

const user = { terms_version: "2027-01-01", privacy_version: "2027-01-02", eula_version: "2027-01-03" };

it.each([
  ["loginWithPassword", () => loginWithPassword("a@b.c", " pw "), "/auth/login", false, ["email", "password", "analytics"]],
  ["requestAccountLink", () => requestAccountLink("recover-account", "a@b.c"), "/auth/recover-account", false, ["email"]],
  [
    "resetPassword",
    () => resetPassword("tok", "p1", "p2"),
    "/auth/reset-password",
    false,
    ["token", "password", "confirm_password"],
  ],
  [
    "submitEmailVerification",
    () => submitEmailVerification("tok"),
    "/auth/verify-email",
    false,
    ["token", "native_handoff", "analytics"],
  ],
  [
    "acceptLegalVersions",
    () => acceptLegalVersions(user as never),
    "/auth/legal-acceptance",
    true,
    ["terms_accepted", "privacy_accepted", "eula_accepted", "terms_version", "privacy_version", "eula_version"],
  ],
  ["refreshSession", () => refreshSession(), "/auth/refresh", true, null],
  ["logout", () => logout(), "/auth/logout", true, null],
  [
    "changePassword",
    () => changePassword({ current_password: "a", new_password: "b", confirm_new_password: "b" }),
    "/auth/change-password",
    true,
    ["current_password", "new_password", "confirm_new_password"],
  ],
  ["createHandoffIntent", () => createHandoffIntent(), "/auth/native-handoff/intents", true, null],
  ["readHandoffBrowserStatus", () => readHandoffBrowserStatus("i-1"), "/auth/native-handoff/browser-status", true, ["intent_id"]],
  ["authorizeHandoffIntent", () => authorizeHandoffIntent("i-1"), "/auth/native-handoff/authorize", true, ["intent_id"]],
] as const)("%s posts to its endpoint with the right authentication and body", async (_name, call, path, authenticated, keys) => {
  await call();
  expect(sent).toHaveLength(1);
  const [request] = sent;
  expect(request.method).toBe("POST");
  expect(request.url.endsWith(`/api/v1${path}`)).toBe(true);
  expect(request.headers["Content-Type"]).toBe("application/json");
  expect(request.headers.Authorization).toBe(authenticated ? "Bearer stored-token" : undefined);
  expect(request.body === undefined ? null : Object.keys(request.body)).toEqual(keys);
});

it("sends the password untouched and a fresh analytics context with the sign-in", async () => {
  await loginWithPassword(" a@b.c ", " pw ");
  expect(sent[0].body).toMatchObject({ email: " a@b.c ", password: " pw " });
  expect(sent[0].body?.analytics).toMatchObject({ anonymous_visitor_id: expect.any(String), session_id: expect.any(String) });
});

it("marks a verification or reset without a token with the account-link header, and only then", async () => {
  await submitEmailVerification("");
  await submitEmailVerification("tok", true);
  await resetPassword("", "p", "p");
  await resetPassword("tok", "p", "p");
  expect(sent.map((request) => request.headers["X-Velmora-Account-Link"])).toEqual(["1", undefined, "1", undefined]);
  expect(sent[0].body).toMatchObject({ token: "", native_handoff: false });
  expect(sent[1].body).toMatchObject({ token: "tok", native_handoff: true });
});

it("accepts the versions of the record it is given, not the current constants", async () => {
  await acceptLegalVersions(user as never);
  expect(sent[0].body).toEqual({ terms_accepted: true, privacy_accepted: true, eula_accepted: true, ...user });
});

it("merges the consent and profile blocks into the top level of a registration", async () => {
  await registerAccount("a@b.c", "pw", "flow-1", LEGAL_CONSENT, { full_name: "A B", company_name: "Co", phone_number: "555" });
  expect(Object.keys(sent[0].body!)).toEqual([
    "email",
    "password",
    "native_verification_flow",
    "analytics",
    "terms_accepted",
    "privacy_accepted",
    "eula_accepted",
    "terms_version",
    "privacy_version",
    "eula_version",
    "full_name",
    "company_name",
    "phone_number",
  ]);
  expect(sent[0].body?.native_verification_flow).toBe("flow-1");
});

it("refreshes without an Authorization header when no token is stored, and passes the refusal on", async () => {
  useAuthStore.setState({ token: null });
  answer = () => new Response(JSON.stringify({ detail: "Session expired." }), { status: 401 });
  await expect(refreshSession()).rejects.toMatchObject({ status: 401, message: "Session expired." });
  expect(sent[0].headers.Authorization).toBeUndefined();
});
