// The visual theme in the built interface: dark by default, light through
// data-theme, the shared header control look, the screen-only capitalisation,
// narrow-screen form fields and the finance print rules.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { API_BASE_URL, SERVICE_URL, apiSignIn } from "../support/service.mjs";

const DARK_LINEN = "rgb(18, 23, 28)";
const LIGHT_LINEN = "rgb(247, 244, 239)";
const DARK_SURFACE = "rgb(26, 33, 40)";
// Set to a folder to keep screenshots of both themes for a look.
const SCREENSHOT_DIR = process.env.VELMORA_E2E_SCREENSHOTS;

async function keepScreenshot(page, name) {
  if (SCREENSHOT_DIR) await page.screenshot({ path: `${SCREENSHOT_DIR}/${name}.png` });
}

/** Puts a few theme probes on the page, drawn only with classes of the built stylesheet. */
function addProbes(page) {
  return page.evaluate(() => {
    const probes = document.createElement("div");
    probes.id = "theme-probes";
    probes.innerHTML = `
      <div id="card" class="bg-white shadow-sm">card</div>
      <div data-page-header>
        <button id="header-button" type="button" class="bg-red-50 text-red-700">new project</button>
        <div data-header-menu><button id="menu-button" type="button" class="bg-pine">menu entry</button></div>
      </div>
      <input id="field" class="text-sm" value="typed in lower case">`;
    document.body.appendChild(probes);
  });
}

function computed(page, selector, property) {
  return page.$eval(selector, (element, name) => getComputedStyle(element)[name], property);
}

describe("visual theme in a browser", () => {
  const browser = usePage();
  let page;
  beforeEach(() => ({ page } = browser));

  it("starts dark, switches to light with data-theme, and treats any other value as dark", async () => {
    await page.goto("/login");
    await page.getByRole("button", { name: "Sign In" }).waitFor();
    assert.equal(await page.getAttribute("html", "data-theme"), "dark");
    assert.equal(await computed(page, "body", "backgroundColor"), DARK_LINEN);
    assert.equal(await computed(page, "body", "color"), "rgb(235, 240, 242)");
    await keepScreenshot(page, "theme-dark-sign-in");

    for (const [theme, linen] of [
      ["light", LIGHT_LINEN],
      ["sepia", DARK_LINEN],
      [null, DARK_LINEN],
    ]) {
      await page.evaluate((value) => {
        if (value === null) document.documentElement.removeAttribute("data-theme");
        else document.documentElement.setAttribute("data-theme", value);
      }, theme);
      assert.equal(await computed(page, "body", "backgroundColor"), linen, `data-theme ${theme}`);
    }
  });

  it("keeps dark panels readable and header controls in one shape", async () => {
    await page.goto("/login");
    await page.getByRole("button", { name: "Sign In" }).waitFor();
    await addProbes(page);

    // Dark: a white card takes the surface colour and loses its shadow.
    assert.equal(await computed(page, "#card", "backgroundColor"), DARK_SURFACE);
    assert.equal(await computed(page, "#card", "boxShadow"), "none");
    // A header button drawn with utility colours takes the header control look; a menu entry keeps its own.
    assert.equal(await computed(page, "#header-button", "backgroundColor"), DARK_SURFACE);
    assert.equal(await computed(page, "#header-button", "height"), "44px");
    assert.equal(await computed(page, "#menu-button", "backgroundColor"), "rgb(125, 190, 181)");

    await page.evaluate(() => document.documentElement.setAttribute("data-theme", "light"));
    assert.equal(await computed(page, "#card", "backgroundColor"), "rgb(255, 255, 255)");
    assert.notEqual(await computed(page, "#card", "boxShadow"), "none");
    assert.equal(await computed(page, "#menu-button", "backgroundColor"), "rgb(40, 83, 79)");
  });

  it("capitalises button labels on screen only, never typed text", async () => {
    await page.goto("/login");
    await page.getByRole("button", { name: "Sign In" }).waitFor();
    await addProbes(page);
    assert.equal(await computed(page, "#header-button", "textTransform"), "capitalize");
    assert.equal(await computed(page, "#field", "textTransform"), "none");
    await page.emulateMedia({ media: "print" });
    assert.equal(await computed(page, "#header-button", "textTransform"), "none");
    await page.emulateMedia({ media: "screen" });
  });

  it("uses a 16 px font for form fields on a narrow screen", async () => {
    await page.setViewportSize({ width: 390, height: 800 });
    await page.goto("/login");
    await page.getByRole("button", { name: "Sign In" }).waitFor();
    await addProbes(page);
    assert.equal(await computed(page, "#field", "fontSize"), "16px");
    await page.setViewportSize({ width: 1200, height: 800 });
    assert.equal(await computed(page, "#field", "fontSize"), "14px");
  });

  it("prints only the finance document, even over an open modal dialog", async () => {
    await page.goto("/login");
    await page.getByRole("button", { name: "Sign In" }).waitFor();
    await page.evaluate(() => {
      const dialog = document.createElement("dialog");
      dialog.id = "open-dialog";
      dialog.textContent = "Estimate 1042";
      document.body.appendChild(dialog);
      dialog.showModal();
      const root = document.createElement("div");
      root.className = "finance-print-root";
      root.innerHTML = `<article class="finance-document"><table class="finance-lines"><tbody><tr><td>Framing</td><td>$1,200.00</td></tr></tbody></table></article>`;
      document.body.appendChild(root);
      document.body.classList.add("finance-printing");
    });
    assert.equal(await computed(page, ".finance-print-root", "display"), "none");
    await page.emulateMedia({ media: "print" });
    assert.equal(await computed(page, ".finance-print-root", "display"), "block");
    assert.equal(await computed(page, "#root", "display"), "none");
    assert.equal(await computed(page, "#open-dialog", "display"), "none");
    assert.equal(await computed(page, ".finance-lines tbody tr", "backgroundColor"), "rgb(242, 244, 243)");
    await page.emulateMedia({ media: "screen" });
  });

  it("shows a user who chose light the light theme inside the application", async () => {
    const token = await apiSignIn();
    const response = await fetch(`${API_BASE_URL}/settings/appearance`, {
      method: "PUT",
      headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
      body: JSON.stringify({ appearance: "light" }),
    });
    assert.equal(response.status, 200);
    await page.goto(`${SERVICE_URL}/login`);
    await page.evaluate((value) => sessionStorage.setItem("project-velmora-token", value), token);
    await page.goto("/app");
    await page.waitForFunction(() => document.documentElement.getAttribute("data-theme") === "light");
    assert.equal(await computed(page, "body", "backgroundColor"), LIGHT_LINEN);
    assert.equal(await computed(page, "body", "color"), "rgb(23, 32, 38)");
    await page.getByRole("heading").first().waitFor();
    await keepScreenshot(page, "theme-light-app");
  });
});
