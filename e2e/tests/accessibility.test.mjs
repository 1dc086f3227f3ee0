// What a keyboard or screen-reader user, or one who needs contrast, meets: axe-core
// (WCAG 2.1 A and AA, serious and critical findings) and the control outlines on
// the signed-out pages in both appearances (each signed-in kind of user's pages have
// a file of their own: accessibility-<role>.test.mjs); one main landmark and heading
// per page; focus that goes where the keyboard expects.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { findAxeViolations } from "../support/axe.mjs";
import { SWEEP_EXCEPTIONS, failureLines } from "../support/accessibilityRoleSweep.mjs";
import { sweepPages } from "../support/accessibilitySweep.mjs";
import { findControlOutlineFailures } from "../support/contrast.mjs";
import { routeTablePages } from "../support/pageRoutes.mjs";
import { usePage } from "../support/pageFixture.mjs";

describe("axe-core and control outlines on every page, signed out", () => {
  const browser = usePage({ fresh: "file" });

  it("finds nothing serious on the sign-in, account and landing pages in either appearance", async () => {
    const { visited, failures } = await sweepPages(browser.page, routeTablePages().outside, {
      exceptions: SWEEP_EXCEPTIONS,
      inApp: true,
    });
    assert.ok(visited.includes("/login") && visited.includes("/start"), `visited ${visited}`);
    assert.deepEqual(failureLines(failures), []);
  });
});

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

  async function landmarks() {
    return page.evaluate(() => ({
      mains: document.querySelectorAll("main, [role=main]").length,
      headings: [...document.querySelectorAll("h1, [role=heading][aria-level='1']")].map((heading) => heading.textContent.trim()),
    }));
  }

  it("keeps the settings page readable in both appearances, the dark-mode switch too", async () => {
    await openSignedIn("/app/settings");
    const failures = [];
    for (const theme of ["dark", "light"]) {
      const darkMode = page.getByRole("switch", { name: "Dark mode" });
      if ((await darkMode.getAttribute("aria-checked")) !== String(theme === "dark")) await darkMode.click();
      await page.waitForTimeout(400);
      assert.equal(await page.getAttribute("html", "data-theme"), theme);
      failures.push(...(await findAxeViolations(page, [], { coloursOnly: true })), ...(await findControlOutlineFailures(page)));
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
