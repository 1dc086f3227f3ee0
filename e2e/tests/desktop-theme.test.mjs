// The visual theme inside the real desktop shell under Xvfb: the built
// stylesheet loads under the shell's content policy, dark is the default and
// data-theme "light" switches the tokens; colours set through the style object
// (as the business badge does) are allowed.
import { before, it } from "node:test";
import assert from "node:assert/strict";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";

describeDesktop("visual theme in the desktop shell", () => {
  const desktop = useDesktopShell("theme");
  let shell;
  before(async () => {
    ({ shell } = desktop);
    await shell.waitFor(`return document.querySelector("input[name=email]") !== null;`, { message: "the sign-in page" });
  });

  it("loads the stylesheet and shows the dark tokens by default, the light ones on request", async () => {
    const seen = await shell.run(`
      const sheet = [...document.styleSheets].find((s) => s.href && s.href.includes("/app-assets/"));
      const body = () => getComputedStyle(document.body);
      const dark = { theme: document.documentElement.dataset.theme, background: body().backgroundColor, color: body().color };
      document.documentElement.setAttribute("data-theme", "light");
      const light = { background: body().backgroundColor, color: body().color };
      document.documentElement.setAttribute("data-theme", "dark");
      return { rules: sheet ? sheet.cssRules.length : 0, dark, light };`);
    assert.ok(seen.rules > 0, "the built stylesheet is applied under the shell's policy");
    assert.deepEqual(seen.dark, { theme: "dark", background: "rgb(18, 23, 28)", color: "rgb(235, 240, 242)" });
    assert.deepEqual(seen.light, { background: "rgb(247, 244, 239)", color: "rgb(23, 32, 38)" });
  });

  it("draws header controls in one shape and accepts colours set through the style object", async () => {
    const seen = await shell.run(`
      const probe = document.createElement("div");
      probe.innerHTML = '<div data-page-header><button type="button" class="bg-red-50">new project</button></div><span class="rounded-full">dot</span>';
      document.body.appendChild(probe);
      const button = probe.querySelector("button");
      const dot = probe.querySelector("span");
      dot.style.backgroundColor = "#b86f43";
      const result = {
        height: getComputedStyle(button).height,
        background: getComputedStyle(button).backgroundColor,
        transform: getComputedStyle(button).textTransform,
        dot: getComputedStyle(dot).backgroundColor,
      };
      probe.remove();
      return result;`);
    assert.deepEqual(seen, {
      height: "44px",
      background: "rgb(26, 33, 40)",
      transform: "capitalize",
      dot: "rgb(184, 111, 67)",
    });
  });
});
