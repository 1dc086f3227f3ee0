// The projects page in the real executable under Xvfb: "Save as Template" asks
// for the name in the web view's own prompt, answered through WebDriver.
import { before, it } from "node:test";
import assert from "node:assert/strict";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { DEMO_OWNER, apiSignIn, apiGet } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";

const api = async (path, token) => (await apiGet(path, token)).json();

describeDesktop("projects page in the desktop shell", () => {
  const desktop = useDesktopShell("projects");
  let shell;
  before(() => ({ shell } = desktop));

  it("saves a project as a template under the name typed into the prompt", async () => {
    const token = await apiSignIn(DEMO_OWNER);
    const project = (await api("/field-notes/projects?business_id=2", token))[0];
    await shell.signIn(DEMO_OWNER);
    await shell.goTo(`/app/projects?projectId=${project.id}`);

    const button = (label) =>
      `[...document.querySelectorAll("button")].find((b) => b.textContent.trim() === ${JSON.stringify(label)})`;
    await shell.waitFor(`return Boolean(${button("Manage Project")});`, { message: "the project's panels" });
    await shell.run(`${button("Manage Project")}.click(); return true;`);
    await shell.waitFor(`return Boolean(${button("Save as Template")});`, { message: "the Save as Template button" });
    // The prompt blocks the page, so the click runs once this script's answer has gone back to the driver.
    await shell.run(`setTimeout(() => ${button("Save as Template")}.click(), 300); return true;`);
    assert.equal(await shell.answerPrompt("Desk Template"), "Template name");

    await eventually(
      async () => (await api("/project-templates?business_id=2", token)).map((template) => template.name),
      (names) => names.includes("Desk Template"),
      { message: "the saved template" },
    );
  });
});
