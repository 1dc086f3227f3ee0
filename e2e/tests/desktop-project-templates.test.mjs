// The project templates page in the real executable under Xvfb: the permanent
// deletion of an archived template asks the web view's own confirm, answered
// through WebDriver (dismissed: the template stays; accepted: it is gone).
import { before, it } from "node:test";
import assert from "node:assert/strict";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { API_BASE_URL, DEMO_OWNER, apiSignIn } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";

const TEMPLATE = "Old Siding Package";

async function templateNamed(name, token) {
  const response = await fetch(`${API_BASE_URL}/project-templates?business_id=2&include_archived=true`, {
    headers: { Authorization: `Bearer ${token}` },
  });
  assert.equal(response.status, 200);
  return (await response.json()).find((entry) => entry.name === name);
}

const button = (label) =>
  `[...document.querySelectorAll("button")].find((b) => b.textContent.trim() === ${JSON.stringify(label)})`;
const ARCHIVED_SWITCH = `[...document.querySelectorAll("label")].find((l) => l.textContent.trim() === "Archived")?.querySelector("input")`;
const LIBRARY_ENTRY = `[...document.querySelectorAll("section[aria-label='Template Library'] button")].find((b) => b.textContent.startsWith(${JSON.stringify(TEMPLATE)}))`;
const EDITOR_NAME = `document.querySelector("form[aria-label='Template editor'] input[aria-label='Template name']")?.value`;

describeDesktop("project templates page in the desktop shell", () => {
  const desktop = useDesktopShell("templates", {
    account: DEMO_OWNER,
    path: "/app/project-templates",
    heading: "Project Templates",
  });
  let shell;
  let token;
  before(async () => {
    ({ shell } = desktop);
    token = await apiSignIn(DEMO_OWNER);
  });

  it("deletes an archived template for good only once the question is accepted", async () => {
    await shell.waitFor(`return Boolean(${ARCHIVED_SWITCH});`, { message: "the Archived switch" });
    await shell.run(`${ARCHIVED_SWITCH}.click(); return true;`);
    await shell.waitFor(`return Boolean(${LIBRARY_ENTRY});`, { message: "the archived template" });
    await shell.run(`${LIBRARY_ENTRY}.click(); return true;`);
    await shell.waitFor(`return ${EDITOR_NAME} === ${JSON.stringify(TEMPLATE)} && Boolean(${button("Delete")});`, {
      message: "the archived template's editor",
    });
    const question = `Permanently delete "${TEMPLATE}"? This cannot be undone.`;

    // The confirm blocks the page, so the click runs once this script's answer has gone back to the driver.
    await shell.run(`setTimeout(() => ${button("Delete")}.click(), 300); return true;`);
    assert.equal(await shell.dismissPrompt(), question);
    assert.equal(await shell.run(`return ${EDITOR_NAME};`), TEMPLATE);
    assert.ok(await templateNamed(TEMPLATE, token), "declining keeps the template");

    await shell.run(`setTimeout(() => ${button("Delete")}.click(), 300); return true;`);
    assert.equal(await shell.answerPrompt(), question);
    await eventually(
      () => templateNamed(TEMPLATE, token),
      (entry) => entry === undefined,
      { message: "the template deleted" },
    );
    await shell.waitFor(
      `return !${LIBRARY_ENTRY} && [...document.querySelectorAll("p")].some((p) => p.textContent === "No archived templates yet");`,
      {
        message: "the library without it",
      },
    );
  });
});
