// The sign-in road in a browser: the sign-in form with Remember Me, a refused
// password, updated legal terms to accept, a revoked token that signs the user
// out, and the operator, whose sign-in opens the console and reads nothing of a
// customer.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { submitSignInForm } from "../support/browser.mjs";
import { usePage } from "../support/pageFixture.mjs";
import { API_BASE_URL, DEMO_MEMBER, DEMO_OWNER, receivedRequests } from "../support/service.mjs";
import { ROUTE_MODULES } from "../../local-service/src/routes/index.mjs";

const OPERATOR = { email: "operator@velmora.test", password: DEMO_OWNER.password };

/** The stand-in's sign-in test routes (accounts in a chosen state, token revocation). */
async function testRoute(method, path, body) {
  const response = await fetch(`${API_BASE_URL}/__test__${path}`, {
    method,
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  assert.ok(response.ok, `${method} ${path} answered ${response.status}`);
  return response.status === 204 ? undefined : response.json();
}

const storedToken = (page) =>
  page.evaluate(() => ({
    local: window.localStorage.getItem("project-velmora-token"),
    session: window.sessionStorage.getItem("project-velmora-token"),
  }));

const signInWithForm = (page, account, { remember = true } = {}) => submitSignInForm(page, account, { remember });

/** The stand-in's routes with the access each asks for ("customer" unless it says otherwise). */
const ROUTE_ACCESS = ROUTE_MODULES.flatMap((module) => module.routes ?? []).map(({ method, path, access = "customer" }) => ({
  method,
  pattern: new RegExp(`^/api/v1${path.replace(/:[^/]+/g, "[^/]+")}/?$`),
  access,
}));

/** The requests the stand-in answered only for a customer's user. */
const customerRequests = async () =>
  (await receivedRequests()).filter((request) =>
    ROUTE_ACCESS.some(
      (route) => route.method === request.method && route.pattern.test(request.path) && route.access === "customer",
    ),
  );

const leftSignIn = (page) => page.waitForURL((url) => url.pathname.startsWith("/app"));

describe("signing in from a browser", () => {
  const browser = usePage();

  it("remembers the session in local storage when Remember Me stays checked", async () => {
    const { page } = browser;
    await signInWithForm(page, DEMO_OWNER);
    await leftSignIn(page);
    const token = await storedToken(page);
    assert.ok(token.local, "the token is in local storage");
    assert.equal(token.session, null);
    // A remembered session survives a new tab of the same profile.
    const second = await browser.context.newPage();
    await second.goto("/app");
    await leftSignIn(second);
    await second.close();
  });

  it("keeps the session to the tab when Remember Me is unchecked", async () => {
    const { page } = browser;
    await signInWithForm(page, DEMO_OWNER, { remember: false });
    await leftSignIn(page);
    const token = await storedToken(page);
    assert.equal(token.local, null);
    assert.ok(token.session, "the token is in session storage");
  });

  it("shows the service's sentence for a wrong password and keeps the form", async () => {
    const { page } = browser;
    await signInWithForm(page, { email: DEMO_OWNER.email, password: "not-the-password" });
    await page.getByText("Invalid email or password.").waitFor();
    assert.equal(new URL(page.url()).pathname, "/login");
    assert.equal(await page.getByLabel("Email").inputValue(), DEMO_OWNER.email);
    assert.deepEqual(await storedToken(page), { local: null, session: null });
  });

  it("opens the console for the operator, without a single read of a customer's data", async () => {
    const { page } = browser;
    await signInWithForm(page, OPERATOR);
    await page.waitForURL((url) => url.pathname === "/console");
    await page.getByRole("heading", { name: "Console", exact: true }).waitFor();
    await page.waitForLoadState("networkidle");
    assert.ok((await receivedRequests("/auth/me")).length > 0, "the sign-in read who signed in");
    assert.deepEqual(
      (await customerRequests()).map((request) => `${request.method} ${request.path}`),
      [],
    );
  });

  it("keeps a crew member's road: the application, which sends them on to the time clock", async () => {
    const { page } = browser;
    await signInWithForm(page, DEMO_MEMBER);
    await page.waitForURL((url) => url.pathname === "/app/time-clock");
  });

  it("asks for updated legal terms once, then opens the application", async () => {
    const { page } = browser;
    const account = { email: "legal@velmora.test", password: "legal-pass-1" };
    await testRoute("POST", "/accounts", { ...account, legal_acceptance_required: true });
    await signInWithForm(page, account);
    const dialog = page.getByRole("dialog", { name: "Review and accept to continue" });
    await dialog.waitFor();
    await dialog.getByRole("link", { name: "Terms · 2026-09-25" }).waitFor();
    await dialog.getByRole("button", { name: "Accept & Continue" }).click();
    await dialog.waitFor({ state: "detached" });
    await page.reload();
    await leftSignIn(page);
    await page.waitForLoadState("networkidle");
    assert.equal(await page.getByRole("dialog", { name: "Review and accept to continue" }).count(), 0);
  });

  it("returns to the sign-in page with the return target when the service refuses the token", async () => {
    const { page } = browser;
    await signInWithForm(page, DEMO_OWNER, { remember: false });
    await leftSignIn(page);
    await page.goto("/app/settings");
    await testRoute("POST", "/accounts/revoke-tokens", { email: DEMO_OWNER.email });
    await page.reload();
    await page.waitForURL((url) => url.pathname === "/login" && url.searchParams.get("returnTo") === "/app/settings");
    await page.getByRole("button", { name: "Sign In" }).waitFor();
    assert.deepEqual(await storedToken(page), { local: null, session: null });
  });
});
