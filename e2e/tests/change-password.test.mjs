// A user with a temporary password is sent to the password change, chooses a
// new password, is signed out and signs in with the new one.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { submitSignInForm } from "../support/browser.mjs";
import { usePage } from "../support/pageFixture.mjs";
import { API_BASE_URL, receivedRequests } from "../support/service.mjs";

const TEMPORARY = { email: "new.crew@example.com", password: "temporary-1" };

async function createTemporaryAccount() {
  const response = await fetch(`${API_BASE_URL}/__test__/accounts`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ ...TEMPORARY, must_change_password: true, role: "member", is_owner: false }),
  });
  assert.equal(response.status, 201);
}

describe("changing a temporary password in a browser", () => {
  const browser = usePage();
  beforeEach(createTemporaryAccount);

  it("replaces the temporary password and signs in again with the new one", async () => {
    const { page } = browser;
    await submitSignInForm(page, TEMPORARY);
    await page.waitForURL((url) => url.pathname === "/change-password");
    await page.getByRole("heading", { name: "Create your password" }).waitFor();

    await page.getByLabel("Temporary password", { exact: true }).fill("not-the-temporary");
    await page.getByLabel("New password", { exact: true }).fill("fresh-rafters-7");
    await page.getByLabel("Confirm new password", { exact: true }).fill("fresh-rafters-7");
    await page.getByRole("button", { name: "Continue to VELMORA" }).click();
    await page.getByText("Current password is incorrect.").waitFor();

    // Differing entries are stopped in the page: the error box goes and nothing is sent.
    const sentBefore = (await receivedRequests("/auth/change-password")).length;
    await page.getByLabel("Temporary password", { exact: true }).fill(TEMPORARY.password);
    await page.getByLabel("Confirm new password", { exact: true }).fill("fresh-rafters-8");
    await page.getByRole("button", { name: "Continue to VELMORA" }).click();
    await page.getByText("Current password is incorrect.").waitFor({ state: "detached" });
    assert.equal((await receivedRequests("/auth/change-password")).length, sentBefore);

    await page.getByLabel("Confirm new password", { exact: true }).fill("fresh-rafters-7");
    await page.getByRole("button", { name: "Continue to VELMORA" }).click();
    await page.waitForURL((url) => url.pathname === "/login" && url.searchParams.get("passwordChanged") === "1");
    await page.getByText("Password changed. Sign in with your new password.").waitFor();
    assert.equal(await page.evaluate(() => window.sessionStorage.getItem("project-velmora-token")), null);

    await submitSignInForm(page, { email: TEMPORARY.email, password: "fresh-rafters-7" });
    await page.waitForURL((url) => url.pathname.startsWith("/app"));
  });

  it("sends a user without a temporary password from the change page to the application", async () => {
    const { page } = browser;
    await submitSignInForm(page, { email: "demo@velmora.test", password: process.env.VELMORA_DEMO_PASSWORD || "velmora-demo" });
    await page.waitForURL((url) => url.pathname.startsWith("/app"));
    await page.goto("/change-password");
    await page.waitForURL((url) => url.pathname.startsWith("/app"));
  });
});
