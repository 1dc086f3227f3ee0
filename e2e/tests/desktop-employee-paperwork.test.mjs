// Employee paperwork in the real executable under Xvfb: Download opens the
// shell's save dialog titled "Employee Paperwork" offering the document's own
// name, and accepting it writes exactly the stored bytes; a PDF preview shows
// its note (the shell's content-security policy frames no blob: address) and
// leaves the preview usable: its Download opens the dialog again, and Close
// closes it.
import { before, it } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdir, readFile } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { DEMO_OWNER, apiSignIn, apiGet as api } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";

const X11_TOOL = path.resolve(
  path.dirname(fileURLToPath(import.meta.url)),
  "../../build/desktop/tests/gui/velmora_x11_window_tool",
);
const execFileAsync = promisify(execFile);
const CASEY = "usr_demo_crew";

const row = (filename) =>
  `[...document.querySelectorAll("li")].find((item) => item.getAttribute("aria-label") === ${JSON.stringify(filename)})`;
const rowButton = (filename, label) =>
  `[...${row(filename)}.querySelectorAll("button")].find((b) => b.textContent.trim() === ${JSON.stringify(label)})`;
const dialogButton = (label) =>
  `[...document.querySelector("dialog[open]").querySelectorAll("button")].find((b) => (b.getAttribute("aria-label") ?? b.textContent.trim()) === ${JSON.stringify(label)})`;

describeDesktop("employee paperwork in the desktop shell", () => {
  const desktop = useDesktopShell("paperwork");
  let shell;
  const x11 = (...args) => execFileAsync(X11_TOOL, args, { env: { ...process.env, DISPLAY: shell.display }, timeout: 25_000 });
  before(() => ({ shell } = desktop));

  it("saves a document through the titled save dialog and previews a PDF with its note", async () => {
    const token = await apiSignIn(DEMO_OWNER);
    const listed = await (await api(`/employees/${CASEY}/paperwork?offset=0`, token)).json();
    const letter = listed.find((document) => document.filename === "Reference letter.txt");
    const stored = Buffer.from(await (await api(`/employees/${CASEY}/paperwork/${letter.id}/download`, token)).arrayBuffer());

    await shell.signIn(DEMO_OWNER);
    await shell.goTo("/app/employees");
    // The employees open as a list drawing the options in view; the seeded few are all drawn.
    const employees = `document.querySelector('[role=combobox][aria-label="Employee"]')`;
    const drawn = `document.querySelector('[role=listbox][aria-label="Employee"]')?.querySelectorAll("[role=option]") ?? []`;
    const casey = `[...(${drawn})].find((option) => option.textContent === "Casey Crew — Employee")`;
    await shell.waitFor(`return Boolean(${employees});`, { timeoutMs: 30_000, message: "the employee choice" });
    await shell.click(employees);
    await shell.waitFor(`return Boolean(${casey});`, { timeoutMs: 30_000, message: "the employee list" });
    await shell.click(casey);
    await shell.waitFor(`return ${employees}.textContent === "Casey Crew — Employee";`, { message: "Casey Crew chosen" });
    await shell.waitFor(`return Boolean(${row("Reference letter.txt")});`, {
      timeoutMs: 30_000,
      message: "Casey Crew's paperwork",
    });

    // The dialog offers the document's own name: a folder typed before it decides where it goes.
    const folder = path.join(desktop.dataHome, "saved");
    await mkdir(folder);
    await shell.click(rowButton("Reference letter.txt", "Download"));
    await x11("wait", "Employee Paperwork", "20000");
    await x11("prepend", "Employee Paperwork", `${folder}/`);
    const target = path.join(folder, "Reference letter.txt");
    const saved = await eventually(
      () => readFile(target).catch(() => null),
      (bytes) => bytes !== null && bytes.length === stored.length,
      {
        timeoutMs: 20_000,
        message: "the saved file",
      },
    );
    assert.deepEqual(saved, stored);

    await shell.click(rowButton("W-4 2026.pdf", "View"));
    await shell.waitFor(
      `return document.querySelector("dialog[open]")?.textContent.includes("If your browser cannot display this PDF, use Download to open it.");`,
      {
        message: "the PDF preview's note",
      },
    );
    await shell.click(dialogButton("Download"));
    await x11("wait", "Employee Paperwork", "20000");
    await x11("close", "Employee Paperwork");
    await shell.waitFor(`return ${dialogButton("Download")}.disabled === false && ${dialogButton("Close")}.disabled === false;`, {
      message: "the preview usable again after the dialog was dismissed",
    });
    await shell.click(dialogButton("Close"));
    await shell.waitFor(`return document.querySelector("dialog[open]") === null;`, { message: "the preview closed" });
    assert.equal(await shell.run(`return document.body.textContent.includes("W-4 2026.pdf · 2 KB");`), true);
  });
});
