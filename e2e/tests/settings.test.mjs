// The settings page as its users meet it: the sections each role sees, the profile with a
// photo, dark mode, the password change, the navigation editor driving the shell's menu, and the
// review form opened by its address, also when only the hash changes.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import {
  API_BASE_URL,
  DEMO_MEMBER,
  SERVICE_URL,
  DEMO_OWNER,
  apiGet,
  apiSignIn,
  injectFault,
  receivedRequests,
} from "../support/service.mjs";

const getJson = async (path, token) => (await apiGet(path, token)).json();

const ADMIN = { email: "avery.admin@velmora.test", password: DEMO_OWNER.password };
const OWNER_ONLY = { email: "owen.owner@velmora.test", password: "sturdy-beams-42" };

async function createOwnerWithoutAdmin() {
  const response = await fetch(`${API_BASE_URL}/__test__/accounts`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ ...OWNER_ONLY, full_name: "Owen Owner", role: "member", is_owner: true }),
  });
  assert.equal(response.status, 201);
}

describe("settings page in a browser", () => {
  const browser = usePage();
  let page;
  beforeEach(() => ({ page } = browser));

  async function openSettings(account = DEMO_OWNER, tab = page) {
    const token = await browser.signIn(account, tab);
    await tab.goto("/app/settings");
    await tab.getByText(account.email, { exact: true }).waitFor();
    return token;
  }

  const sectionTitles = (tab) => tab.locator("main h2").allTextContents();
  const menuLinks = () => page.getByRole("navigation", { name: "Main Menu" }).getByRole("link").allTextContents();
  const navigationSection = () => page.locator("details", { has: page.getByRole("heading", { name: "Navigation" }) });

  it("shows an employee, an administrator, an owner and an owner-administrator their sections", async () => {
    await createOwnerWithoutAdmin();
    const everyone = ["Account", "Appearance", "Version", "Support", "Businesses", "Password", "Navigation", "Leave a Review"];
    /** @type {[import("../support/service.mjs").Account, string[]][]} */
    const cases = [
      [DEMO_MEMBER, everyone],
      [ADMIN, [...everyone, "Deleted Businesses"]],
      [
        OWNER_ONLY,
        [
          "Account",
          "Appearance",
          "Version",
          "Support",
          "Businesses",
          "Workers’ Comp Class Codes",
          "Password",
          "Navigation",
          "Export Your Data",
          "Leave a Review",
          "Delete Account",
        ],
      ],
      [
        DEMO_OWNER,
        [
          "Account",
          "Appearance",
          "Version",
          "Support",
          "Businesses",
          "Workers’ Comp Class Codes",
          "Password",
          "Navigation",
          "Export Your Data",
          "Leave a Review",
          "Deleted Businesses",
          "Delete Account",
        ],
      ],
    ];
    for (const [account, titles] of cases) {
      const tab = await browser.openTab();
      await openSettings(account, tab);
      assert.deepEqual(await sectionTitles(tab), titles, account.email);
      const sentence = tab.getByText("Business access is managed by your Owner or Administrator.");
      assert.equal(await sentence.count(), account === ADMIN || account === DEMO_OWNER ? 0 : 1, account.email);
      await tab.close();
    }
  });

  it("saves the name with a prepared photo, removes the photo, and keeps a typed name when the save is refused", async () => {
    const token = await openSettings();
    // A large PNG made by the browser itself; the page scales it to 512 px before it is sent.
    const png = await page.evaluate(() => {
      const canvas = document.createElement("canvas");
      canvas.width = 1600;
      canvas.height = 800;
      const context = canvas.getContext("2d");
      context.fillStyle = "#28534f";
      context.fillRect(0, 0, 1600, 800);
      context.fillStyle = "#f4b860";
      context.fillRect(200, 200, 600, 300);
      return canvas.toDataURL("image/png").split(",")[1];
    });
    const name = page.getByLabel("Name", { exact: true });
    await name.fill("  Dana Q. Demo ");
    await page
      .getByLabel("Upload Photo")
      .setInputFiles({ name: "me.png", mimeType: "image/png", buffer: Buffer.from(png, "base64") });
    await page.getByRole("button", { name: "Remove Photo" }).waitFor();
    const saved = page.waitForResponse(
      (response) => response.url().endsWith("/auth/me") && response.request().method() === "PATCH",
    );
    await page.getByRole("button", { name: "Save Profile" }).click();
    assert.equal((await saved).status(), 200);
    const me = await getJson("/auth/me", token);
    assert.equal(me.full_name, "Dana Q. Demo");
    assert.match(me.profile_photo_url, /^data:image\/png;base64,/);
    const size = await page.evaluate(async (url) => {
      const image = new Image();
      image.src = url;
      await image.decode();
      return [image.naturalWidth, image.naturalHeight];
    }, me.profile_photo_url);
    assert.deepEqual(size, [512, 256]);

    await page.getByRole("button", { name: "Remove Photo" }).click();
    const removed = page.waitForResponse(
      (response) => response.url().endsWith("/auth/me") && response.request().method() === "PATCH",
    );
    await page.getByRole("button", { name: "Save Profile" }).click();
    assert.equal((await removed).status(), 200);
    assert.equal((await getJson("/auth/me", token)).profile_photo_url, null);

    await injectFault({ path: "/auth/me", method: "PATCH", mode: "respond", status: 500, times: 1 });
    await name.fill("Dana Never Saved");
    await page.getByRole("button", { name: "Save Profile" }).click();
    await page.getByRole("alert").filter({ hasText: /./ }).first().waitFor();
    assert.equal(await name.inputValue(), "Dana Never Saved");
    assert.equal(await page.getByRole("button", { name: "Save Profile" }).isEnabled(), true);
    assert.equal((await getJson("/auth/me", token)).full_name, "Dana Q. Demo");
  });

  it("switches dark mode off and keeps it after a reload", async () => {
    await openSettings();
    const darkMode = page.getByRole("switch", { name: "Dark mode" });
    await darkMode.click();
    await page.waitForFunction(() => document.documentElement.dataset.theme === "light");
    await page.getByText("Off", { exact: true }).waitFor();
    await page.reload();
    await page.getByRole("switch", { name: "Dark mode", checked: false }).waitFor();
    assert.equal(await page.getAttribute("html", "data-theme"), "light");
  });

  it("keeps the typed passwords after a refusal and signs out to the sign-in page after a change", async () => {
    await openSettings();
    await page.getByRole("heading", { name: "Password" }).click();
    const fields = ["Current password", "New password", "Confirm new password"].map((label) =>
      page.getByLabel(label, { exact: true }),
    );
    await fields[0].fill("not-my-password");
    await fields[1].fill("sturdy-beams-42");
    await fields[2].fill("sturdy-beams-42");
    await page.getByRole("button", { name: "Change Password" }).click();
    await page.getByRole("alert").filter({ hasText: "Current password is incorrect." }).waitFor();
    assert.deepEqual(await Promise.all(fields.map((field) => field.inputValue())), [
      "not-my-password",
      "sturdy-beams-42",
      "sturdy-beams-42",
    ]);

    await fields[0].fill(DEMO_OWNER.password);
    await page.getByRole("button", { name: "Change Password" }).click();
    await page.waitForURL((url) => url.pathname === "/login");
    await page.getByRole("button", { name: "Sign In" }).waitFor();
    assert.equal(new URL(page.url()).search, "?passwordChanged=1");
    await page.getByText("Password changed. Sign in with your new password.").waitFor();
    assert.equal(await page.evaluate(() => sessionStorage.getItem("project-velmora-token")), null);
    await apiSignIn({ email: DEMO_OWNER.email, password: "sturdy-beams-42" });
  });

  it("hides, moves, sections and resets navigation items in the shell's menu", async () => {
    await openSettings();
    await page.getByRole("heading", { name: "Navigation" }).click();
    const section = navigationSection();
    await section.getByText("Navigation source: Backend").waitFor();
    const menu = page.getByRole("navigation", { name: "Main Menu" });

    await section.getByRole("switch", { name: "Calendar visible" }).click();
    await menu.getByRole("link", { name: "Calendar" }).waitFor({ state: "detached" });
    await section.getByText("Navigation source: Backend").waitFor();

    // Keyboard: Chat one place up, before Documents.
    const before = await menuLinks();
    assert.ok(before.indexOf("Documents") < before.indexOf("Chat"));
    await section.getByRole("button", { name: "Move Chat" }).focus();
    await page.keyboard.press("ArrowUp");
    await page.waitForFunction(() => {
      const names = [...document.querySelectorAll("nav[aria-label='Main Menu'] a")].map((link) => link.textContent.trim());
      return names.indexOf("Chat") < names.indexOf("Documents");
    });

    // Mouse: Leads dragged up onto the Time Clock row takes its place.
    await section.locator("[data-navigation-id='employees']").evaluate((row) => row.scrollIntoView({ block: "center" }));
    const from = await section.getByRole("button", { name: "Move Leads" }).boundingBox();
    const to = await section.locator("[data-navigation-id='time-clock']").boundingBox();
    await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
    await page.mouse.down();
    await page.mouse.move(to.x + 20, to.y + to.height / 2, { steps: 12 });
    await page.mouse.up();
    const rowOrder = () =>
      section.locator("[data-navigation-id]").evaluateAll((rows) => rows.map((row) => row.dataset.navigationId));
    await page.waitForFunction(() => {
      const ids = [...document.querySelectorAll("[data-navigation-id]")].map((row) => row.getAttribute("data-navigation-id"));
      return ids.indexOf("leads") === ids.indexOf("time-clock") - 1;
    });
    await section.getByText("Navigation source: Backend").waitFor();

    await section.getByRole("combobox", { name: "Chat Section" }).selectOption({ label: "Business" });
    await menu
      .locator("details", { has: page.locator("summary", { hasText: "Business" }) })
      .getByRole("link", { name: "Chat" })
      .waitFor();

    const stored = await getJson("/settings/navigation", await apiSignIn());
    assert.deepEqual(
      stored.order.filter((id) => id !== "settings"),
      await rowOrder(),
    );
    assert.deepEqual(stored.order.slice(5, 9), ["chat", "documents", "leads", "time-clock"]);
    assert.deepEqual(stored.hidden_ids, ["calendar"]);

    await section.getByRole("button", { name: "Reset to Default" }).click();
    await menu.getByRole("link", { name: "Calendar" }).waitFor();
    await menu
      .locator("details", { has: page.locator("summary", { hasText: "Daily Work" }) })
      .getByRole("link", { name: "Chat" })
      .waitFor();
    await section.getByText("Navigation source: Backend").waitFor();
    const reset = await getJson("/settings/navigation", await apiSignIn());
    assert.deepEqual([reset.order[0], reset.hidden_ids], ["home", []]);
  });

  it("rolls a refused navigation save back and says so", async () => {
    await openSettings();
    await page.getByRole("heading", { name: "Navigation" }).click();
    const section = navigationSection();
    await section.getByText("Navigation source: Backend").waitFor();
    await injectFault({ path: "/settings/navigation", method: "PUT", mode: "respond", status: 500, times: 1 });
    await section.getByRole("switch", { name: "Equipment visible" }).click();
    await section.getByText("Backend save failed. Previous settings were restored.").waitFor();
    await section.getByRole("switch", { name: "Equipment visible", checked: true }).waitFor();
    await page.getByRole("navigation", { name: "Main Menu" }).getByRole("link", { name: "Equipment" }).waitFor();
  });

  it("opens the review form from its address and resends a refused review with the same submission id", async () => {
    const token = await apiSignIn();
    await page.addInitScript((value) => window.sessionStorage.setItem("project-velmora-token", value), token);
    await page.goto("/app/settings#leave-a-review");
    const form = page.locator("#leave-a-review");
    const name = form.getByLabel("Name to display");
    await page.waitForFunction(() => {
      const field = /** @type {HTMLInputElement | null} */ (document.querySelector("#leave-a-review input[name=display_name]"));
      return field?.value === "Dana Demo";
    });
    await form.getByLabel("Rating").selectOption({ label: "5 stars" });
    const body = form.getByLabel("Your review");
    await body.fill("Too short");
    await form.getByRole("button", { name: "Send Review" }).click();
    assert.equal(await body.evaluate((field) => field.validity.valid), false);
    await body.fill("Our crews finally see the week at a glance.");
    await name.fill("Dana from Dana Demo");
    await injectFault({ path: "/reviews", method: "POST", mode: "respond", status: 503, times: 1 });
    await form.getByRole("button", { name: "Send Review" }).click();
    await form.getByRole("alert").waitFor();
    assert.equal(await body.inputValue(), "Our crews finally see the week at a glance.");
    await form.getByRole("button", { name: "Send Review" }).click();
    await form.getByText("Thank you. Your review was sent to VELMORA for review.", { exact: false }).waitFor();
    const sent = (await receivedRequests("/reviews")).map((request) => request.body);
    assert.equal(sent.length, 2);
    assert.equal(sent[0].submission_id, sent[1].submission_id);
    assert.deepEqual(
      { ...sent[1], submission_id: undefined },
      {
        rating: 5,
        body: "Our crews finally see the week at a glance.",
        display_name: "Dana from Dana Demo",
        publication_consent: false,
        platform: "web",
        submission_id: undefined,
      },
    );
  });

  it("opens the review form when only the address's hash changes to it while the page is open", async () => {
    await openSettings();
    const review = page.locator("#leave-a-review details");
    const reviewOpen = () =>
      /** @type {HTMLDetailsElement | null} */ (document.querySelector("#leave-a-review details"))?.open === true;
    assert.equal(await review.evaluate((details) => /** @type {HTMLDetailsElement} */ (details).open), false);
    await page.evaluate(() => {
      window.location.hash = "#leave-a-review";
    });
    await page.waitForFunction(reviewOpen);
    await review.getByLabel("Your review").fill("Crews see the week at a glance.");
    // Folded by hand and followed again (away and back): open again, the text kept.
    await review.locator("summary").click();
    assert.equal(await review.evaluate((details) => /** @type {HTMLDetailsElement} */ (details).open), false);
    await page.evaluate(() => {
      window.location.hash = "#businesses";
    });
    await page.evaluate(() => {
      window.location.hash = "#leave-a-review";
    });
    await page.waitForFunction(reviewOpen);
    assert.equal(await review.getByLabel("Your review").inputValue(), "Crews see the week at a glance.");
    assert.deepEqual(browser.pageErrors, []);
  });

  it("tells the version and the address, answers the update check in a browser, and shows the release highlights", async () => {
    await openSettings();
    const version = page.locator("section", { has: page.getByRole("heading", { name: "Version" }) });
    await version.getByText(new URL(SERVICE_URL).host, { exact: true }).waitFor();
    await version.getByRole("button", { name: "Check for Updates" }).click();
    await version.getByText("Update checks are available in the VELMORA macOS application.").waitFor();
    await version.getByRole("button", { name: /What's New Version 2\.4\.4/ }).click();
    assert.equal(await page.locator("#settings-whats-new-panel li").count(), 2);
    const support = page.locator("section", { has: page.getByRole("heading", { name: "Support" }) });
    assert.equal(
      await support.getByRole("link", { name: "Email Support" }).getAttribute("href"),
      "mailto:support@velmora.app?subject=VELMORA%20support",
    );
  });
});
