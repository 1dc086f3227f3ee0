// What a keyboard or screen-reader user, or one who needs contrast, meets on the
// sign-in road and in the shell: readable colours in both appearances, one main
// landmark and heading per page, and focus that goes where the keyboard expects.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { findContrastFailures } from "../support/contrast.mjs";
import { usePage } from "../support/pageFixture.mjs";

const PUBLIC_PAGES = [
  ["/login", "Sign in"],
  ["/signup", "Create your VELMORA account"],
  ["/forgot-password", null],
  ["/start", "Stop running your business from memory."],
];

describe("accessibility in a browser", () => {
  const browser = usePage();
  let page;
  beforeEach(() => ({ page } = browser));

  async function openSignedIn(path, viewport) {
    if (viewport) await page.setViewportSize(viewport);
    await browser.open(path);
    await page.locator("main h1").first().waitFor();
  }

  async function showTheme(theme) {
    await page.evaluate((value) => document.documentElement.setAttribute("data-theme", value), theme);
    // Colour transitions run 150 ms.
    await page.waitForTimeout(400);
  }

  async function landmarks() {
    return page.evaluate(() => ({
      mains: document.querySelectorAll("main, [role=main]").length,
      headings: [...document.querySelectorAll("h1, [role=heading][aria-level='1']")].map((heading) => heading.textContent.trim()),
    }));
  }

  it("keeps text at 4.5:1 and control shapes at 3:1 on the sign-in, sign-up and landing pages in both appearances", async () => {
    const failures = [];
    for (const [path] of PUBLIC_PAGES) {
      await page.goto(path);
      await page.locator("h1").first().waitFor();
      for (const theme of ["dark", "light"]) {
        await showTheme(theme);
        for (const failure of await findContrastFailures(page)) failures.push({ path, theme, ...failure });
      }
    }
    assert.deepEqual(failures, []);
  });

  it("keeps the settings page readable in both appearances, the dark-mode switch too", async () => {
    await openSignedIn("/app/settings");
    const failures = [];
    for (const theme of ["dark", "light"]) {
      const darkMode = page.getByRole("switch", { name: "Dark mode" });
      if ((await darkMode.getAttribute("aria-checked")) !== String(theme === "dark")) await darkMode.click();
      await page.waitForTimeout(400);
      assert.equal(await page.getAttribute("html", "data-theme"), theme);
      for (const failure of await findContrastFailures(page)) failures.push({ theme, ...failure });
    }
    assert.deepEqual(failures, []);
  });

  it("gives every page one main landmark and one top-level heading", async () => {
    for (const [path, heading] of PUBLIC_PAGES) {
      await page.goto(path);
      await page.locator("h1").first().waitFor();
      const found = await landmarks();
      assert.equal(found.mains, 1, `${path}: main landmarks`);
      assert.equal(found.headings.length, 1, `${path}: top-level headings ${JSON.stringify(found.headings)}`);
      if (heading) assert.equal(found.headings[0], heading, path);
    }
    await openSignedIn("/app/settings");
    const settings = await landmarks();
    assert.deepEqual([settings.mains, settings.headings], [1, ["Velmora Settings"]]);
  });

  it("announces a failed sign-in as an alert without changing its text", async () => {
    await page.goto("/login");
    await page.getByLabel("Email").fill("demo@velmora.test");
    await page.getByLabel("Password", { exact: true }).fill("not-the-password");
    await page.getByRole("button", { name: "Sign In" }).click();
    const alert = page.getByRole("alert");
    await alert.waitFor();
    assert.equal(await alert.count(), 1);
    assert.match(await alert.innerText(), /\S/);
  });

  it("takes the keyboard through the phone drawer and the account menu and returns focus to their buttons", async () => {
    await openSignedIn("/app/settings", { width: 390, height: 844 });
    const focused = () =>
      page.evaluate(() => {
        const element = document.activeElement;
        return {
          label: element?.getAttribute("aria-label") ?? element?.textContent?.trim() ?? "",
          inDrawer: Boolean(element?.closest("[role=dialog][aria-label=Navigation]")),
        };
      });
    const drawerButton = page.getByRole("button", { name: "Open navigation" });
    await drawerButton.focus();
    await page.keyboard.press("Enter");
    const drawer = page.getByRole("dialog", { name: "Navigation" });
    await drawer.waitFor();
    assert.equal((await focused()).inDrawer, true, "the open drawer takes focus");
    const stops = await drawer.evaluate((element) => element.querySelectorAll("a[href], button, summary").length);
    for (let press = 0; press < stops + 3; press++) {
      await page.keyboard.press("Tab");
      assert.equal((await focused()).inDrawer, true, `Tab ${press + 1} stays inside the drawer`);
    }
    await page.keyboard.press("Shift+Tab");
    assert.equal((await focused()).inDrawer, true, "Shift+Tab stays inside too");
    await page.keyboard.press("Escape");
    await drawer.waitFor({ state: "detached" });
    assert.equal((await focused()).label, "Open navigation", "Escape gives focus back to the drawer button");

    await page.keyboard.press("Enter");
    await drawer.waitFor();
    await page.getByRole("button", { name: "Close navigation" }).focus();
    await page.keyboard.press("Enter");
    await drawer.waitFor({ state: "detached" });
    assert.equal((await focused()).label, "Open navigation", "closing gives focus back to the drawer button");

    const accountButton = page.getByRole("button", { name: /^Account menu/ });
    await accountButton.focus();
    await page.keyboard.press("Enter");
    await page.locator("[data-profile-menu]").waitFor();
    assert.equal(
      await page.evaluate(() => Boolean(document.activeElement?.closest("[data-profile-menu]"))),
      true,
      "the menu takes focus",
    );
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => Boolean(document.activeElement?.closest("[data-profile-menu]"))), true);
    await page.keyboard.press("Escape");
    await page.locator("[data-profile-menu]").waitFor({ state: "detached" });
    assert.match((await focused()).label, /^Account menu/, "Escape gives focus back to the account button");
  });
});
