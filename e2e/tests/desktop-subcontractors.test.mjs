// The subcontractors page in the real executable under Xvfb: the archive
// question is the web view's own confirm, answered through WebDriver (dismissed:
// nothing archived; accepted: archived), and "Copy for AI" reaches the display's
// clipboard, read back by pasting it into a text area with the keyboard. The
// copy runs first: the archived subcontractor would leave the issues.
import { before, it } from "node:test";
import assert from "node:assert/strict";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { pastedClipboardText } from "../support/desktopShell.mjs";
import { API_BASE_URL, DEMO_OWNER, apiSignIn } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";

async function subcontractorNamed(name, token) {
  const response = await fetch(`${API_BASE_URL}/subcontractors?include_archived=true`, {
    headers: { Authorization: `Bearer ${token}` },
  });
  assert.equal(response.status, 200);
  return (await response.json()).find((entry) => entry.company_name === name);
}

const button = (label, within = "document") =>
  `[...${within}.querySelectorAll("button")].find((b) => b.textContent.trim() === ${JSON.stringify(label)})`;
const ACTIONS = `document.querySelector("[role=toolbar][aria-label='Subcontractor actions']")`;

describeDesktop("subcontractors page in the desktop shell", () => {
  const desktop = useDesktopShell("subcontractors", {
    account: DEMO_OWNER,
    path: "/app/subcontractors",
    heading: "Subcontractor Manager",
  });
  let shell;
  let token;
  before(async () => {
    ({ shell } = desktop);
    token = await apiSignIn(DEMO_OWNER);
  });

  it("puts the checklist for an AI assistant on the clipboard", async () => {
    // Clicked through the driver, as a user would: the copy then runs inside a user gesture.
    await shell.waitFor(
      `return ${button("Copy")}?.disabled === false && document.querySelector("section[aria-labelledby=compliance-issues-heading] li") !== null;`,
      {
        message: "the compliance issues",
      },
    );
    await shell.click(button("Copy"));
    await shell.waitFor(`return Boolean(${button("Copy for AI")});`, { message: "the copy menu" });
    await shell.click(button("Copy for AI"));

    const copied = await pastedClipboardText(shell, (text) => text.startsWith("Subcontractor Compliance\n\n☐ "), {
      message: "the checklist on the clipboard",
    });
    assert.match(copied, /\(Summit Roofing Co\.\) - /);
    assert.ok(copied.split("\n").length > 11, "every issue, not only the nine shown");
  });

  it("archives only once the question is accepted", async () => {
    const firstRow = `document.querySelector("section[aria-labelledby=subcontractor-list-heading] li button")`;
    await shell.waitFor(`return Boolean(${firstRow});`, { message: "the subcontractor list" });
    const name = await shell.run(`const row = ${firstRow}; row.click(); return row.querySelector("span span").textContent;`);
    assert.equal((await subcontractorNamed(name, token)).is_archived, false);
    await shell.waitFor(`return Boolean(${ACTIONS} && ${button("Archive", ACTIONS)});`, {
      message: "the subcontractor's actions",
    });
    const question = `Archive ${name}? Payment, document, and project history will be preserved.`;

    // The confirm blocks the page, so the click runs once this script's answer has gone back to the driver.
    await shell.run(`setTimeout(() => ${button("Archive", ACTIONS)}.click(), 300); return true;`);
    assert.equal(await shell.dismissPrompt(), question);
    // The page runs on after the dismissal, and nothing reached the service.
    assert.equal(await shell.run(`return Boolean(${button("Archive", ACTIONS)});`), true);
    assert.equal((await subcontractorNamed(name, token)).is_archived, false);

    await shell.run(`setTimeout(() => ${button("Archive", ACTIONS)}.click(), 300); return true;`);
    assert.equal(await shell.answerPrompt(), question);
    const archived = await eventually(
      () => subcontractorNamed(name, token),
      (entry) => entry.is_archived,
      { message: "archived" },
    );
    assert.notEqual(archived.archived_at, null);
    const listedNames = `[...document.querySelectorAll("section[aria-labelledby=subcontractor-list-heading] li button span span")].map((n) => n.textContent)`;
    await shell.waitFor(`return !${listedNames}.includes(${JSON.stringify(name)});`, {
      message: "the archived subcontractor leaving the list",
    });
  });
});
