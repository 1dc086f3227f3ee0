// Account access in a browser: a visitor signs up, follows the verification
// link into the application and later signs in with the password; a user who
// forgot the password sets a new one from the reset link.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { submitSignInForm } from "../support/browser.mjs";
import { usePage } from "../support/pageFixture.mjs";
import { API_BASE_URL, DEMO_OWNER } from "../support/service.mjs";

/** The links the stand-in "e-mailed" to an address, oldest first. */
async function mailTo(email) {
  const response = await fetch(`${API_BASE_URL}/__test__/mail?to=${encodeURIComponent(email)}`);
  assert.equal(response.status, 200);
  return response.json();
}

async function signInWithForm(page, account) {
  await submitSignInForm(page, account);
  await page.waitForURL((url) => url.pathname.startsWith("/app"));
}

describe("account access pages in a browser", () => {
  const browser = usePage();

  it("signs up, verifies the e-mail into the application, and signs in again with the password", async () => {
    const { page } = browser;
    const account = { email: "new.owner@example.com", password: "sturdy-beams-42" };
    await page.goto("/create-account");
    await page.waitForURL((url) => url.pathname === "/signup");
    await page.getByRole("heading", { name: "Create your VELMORA account" }).waitFor();

    // A commonly used password is refused under its field first.
    await page.getByLabel("Name", { exact: true }).fill("Nora Owner");
    await page.getByLabel("Company Name").fill("Owner Builds");
    await page.getByLabel("Email", { exact: true }).fill(account.email);
    await page.getByLabel("Phone Number").fill("555 0100 22");
    const password = page.getByLabel("Password", { exact: true });
    await password.fill("password123");
    await page.getByRole("button", { name: "Create Account" }).click();
    const fieldError = page.locator("#signup-password-error");
    await fieldError.waitFor();
    assert.equal(
      await fieldError.textContent(),
      "Choose a different password. This password is known to be compromised or too common.",
    );
    await password.fill(account.password);
    await fieldError.waitFor({ state: "detached" });

    await page.getByRole("button", { name: "Create Account" }).click();
    await page.getByText("Check your email to continue setting up your VELMORA account.").waitFor();
    assert.equal(await page.getByRole("button", { name: "Create Account" }).isDisabled(), true);

    const [message] = await mailTo(account.email);
    assert.equal(message.kind, "verify-email");
    await page.goto(message.link);
    await page.waitForURL((url) => url.pathname.startsWith("/app"));
    const stored = await page.evaluate(() => ({
      token: window.sessionStorage.getItem("project-velmora-token"),
      welcome: window.sessionStorage.getItem("project-velmora-companion-welcome"),
    }));
    assert.ok(stored.token, "the verification signed the new owner in for this tab");
    assert.equal(stored.welcome, "1");

    // A second use of the same link is refused.
    await page.evaluate(() => window.sessionStorage.clear());
    await page.goto(message.link);
    await page.getByText("This link is invalid or has expired. Request a new one.").waitFor();
    assert.equal(await page.getByRole("button", { name: "Verification unavailable" }).isDisabled(), true);

    await signInWithForm(page, account);
  });

  it("sets a new password from a reset link and signs in with it", async () => {
    const { page } = browser;
    await page.goto("/login");
    await page.goto("/forgot-password");
    await page.getByRole("heading", { name: "Reset your password" }).waitFor();
    await page.getByLabel("Email").fill(DEMO_OWNER.email);
    await page.getByRole("button", { name: "Send Secure Link" }).click();
    await page.getByText("If an eligible account matches that email, we’ve sent a secure password reset link.").waitFor();

    const reset = (await mailTo(DEMO_OWNER.email)).find((entry) => entry.kind === "reset-password");
    await page.goto(reset.link);
    await page.getByRole("heading", { name: "Choose a new password" }).waitFor();
    await page.getByLabel("New Password", { exact: true }).fill("fresh-rafters-7");
    await page.getByLabel("Confirm Password", { exact: true }).fill("fresh-rafters-8");
    await page.getByRole("button", { name: "Update Password" }).click();
    await page.getByText("Passwords do not match.").waitFor();

    await page.getByLabel("Confirm Password", { exact: true }).fill("fresh-rafters-7");
    await page.getByRole("button", { name: "Update Password" }).click();
    await page.getByText("Your password has been updated. Sign in with your new password.").waitFor();

    await page.getByRole("link", { name: "Back to Sign In" }).click();
    await page.waitForURL((url) => url.pathname === "/login");
    await signInWithForm(page, { email: DEMO_OWNER.email, password: "fresh-rafters-7" });
  });

  it("keeps Update Password disabled on a reset page opened without a token", async () => {
    const { page } = browser;
    await page.goto("/reset-password");
    await page.getByRole("heading", { name: "Choose a new password" }).waitFor();
    assert.equal(await page.getByRole("button", { name: "Update Password" }).isDisabled(), true);
  });
});
