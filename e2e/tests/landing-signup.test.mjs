// From the public landing page to a created account: the visitor reads the
// page, follows a call to action to sign-up with the attribution carried along,
// creates the account and gets the verification e-mail. The analytics events
// of both pages land in one analytics session.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { API_BASE_URL } from "../support/service.mjs";

async function testRead(path) {
  const response = await fetch(`${API_BASE_URL}/__test__${path}`);
  assert.equal(response.status, 200);
  return response.json();
}

async function eventsOf(type) {
  const deliveries = await testRead("/analytics/events");
  return deliveries.map((delivery) => delivery.event).filter((event) => event.event_type === type);
}

async function waitForEvents(type, count = 1) {
  for (let attempt = 0; attempt < 100; attempt += 1) {
    const events = await eventsOf(type);
    if (events.length >= count) return events;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const received = (await testRead("/analytics/events")).map((delivery) => delivery.event.event_type);
  assert.fail(`no ${type} event arrived; received ${received.join(", ")}`);
}

describe("landing page to a created account", () => {
  const browser = usePage();

  it("follows the hero's call to action to sign-up and creates the account", async () => {
    const { page } = browser;
    // The landing page loads nothing from outside the stand-in.
    const failed = [];
    const onFailed = (request) => failed.push(request.url());
    page.on("requestfailed", onFailed);
    await page.goto("/start?utm_source=fb&utm_campaign=spring&fbclid=click-77");
    await page.getByRole("heading", { level: 1, name: "Stop running your business from memory." }).waitFor();
    assert.equal(await page.title(), "VELMORA | Stop Running Your Business From Memory");
    await page.getByRole("region", { name: "Customer Reviews" }).waitFor();
    const [viewed] = await waitForEvents("landing_page_viewed");
    assert.equal(viewed.properties.page, "paid_ad_start");
    assert.equal(viewed.source, "fb");
    page.off("requestfailed", onFailed);
    assert.deepEqual(failed, []);

    await page.locator('[data-start-cta-placement="hero"]').click();
    await page.waitForURL((url) => url.pathname === "/signup");
    const signupUrl = new URL(page.url());
    assert.equal(signupUrl.searchParams.get("velmora_session_id"), viewed.session_id);
    assert.equal(signupUrl.searchParams.get("velmora_visitor_id"), viewed.anonymous_visitor_id);
    assert.equal(signupUrl.searchParams.get("utm_campaign"), "spring");
    assert.equal(signupUrl.searchParams.get("velmora_meta_click_id"), "click-77");

    await page.getByRole("heading", { name: "Create your VELMORA account" }).waitFor();
    await page.getByLabel("Name", { exact: true }).fill("Lena Landing");
    await page.getByLabel("Company Name").fill("Landing Builds");
    await page.getByLabel("Email", { exact: true }).fill("lena.landing@example.com");
    await page.getByLabel("Phone Number").fill("555 0100 77");
    await page.getByLabel("Password", { exact: true }).fill("sturdy-beams-42");
    await page.getByRole("button", { name: "Create Account" }).click();
    await page.getByText("Check your email to continue setting up your VELMORA account.").waitFor();

    const mail = await testRead(`/mail?to=${encodeURIComponent("lena.landing@example.com")}`);
    assert.equal(mail.length, 1);
    assert.equal(mail[0].kind, "verify-email");

    const [clicked] = await waitForEvents("start_cta_clicked");
    assert.deepEqual(clicked.properties, { cta: "create_account", placement: "hero" });
    const [completed] = await waitForEvents("signup_request_completed");
    assert.equal(completed.properties.status_class, "2xx");
    assert.equal(completed.session_id, viewed.session_id);
    assert.equal(completed.campaign, "spring");
    const [started] = await eventsOf("signup_started");
    assert.equal(started.properties.signup_attempt_id, completed.properties.signup_attempt_id);

    // Leaving after the account was created reports no abandonment.
    await page.goto("/start");
    await waitForEvents("landing_page_viewed", 2);
    assert.deepEqual(await eventsOf("signup_abandoned"), []);
  });

  it("reports leaving sign-up after a refused e-mail as a validation exit", async () => {
    const { page } = browser;
    await page.goto("/start");
    await page.locator('[data-start-cta-placement="final"]').click();
    await page.waitForURL((url) => url.pathname === "/signup");
    await page.getByLabel("Email", { exact: true }).fill("not-an-address");
    await page.getByRole("button", { name: "Create Account" }).click();
    await page.locator("#signup-email-error").waitFor();
    await waitForEvents("signup_validation_blocked");
    // Leaving is the page's pagehide. Headless Chromium now and then drops a
    // beacon sent while the page is being torn down, so the page stays alive here
    // and only its leave handler runs.
    await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide", { persisted: false })));
    const [abandoned] = await waitForEvents("signup_abandoned");
    assert.equal(abandoned.properties.request_state, "not_started");
    assert.equal(abandoned.properties.exit_state, "client_validation_blocked");
  });
});
