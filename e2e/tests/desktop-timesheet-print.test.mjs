// Printing the master timesheet in the real executable under Xvfb: "Print / Save
// PDF" reaches the shell's print, which (in this test build) prints the page to a
// PDF file instead of showing the dialog. The page's print styles decide what the
// file holds: the report with its print heading, not the toolbar.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { getDocument } from "pdfjs-dist/legacy/build/pdf.mjs";
import { desktopSkipReason, launchShellInTempHome } from "../support/desktopShell.mjs";
import { eventually } from "../support/eventually.mjs";
import { DEMO_OWNER, resetService } from "../support/service.mjs";

async function pdfText(bytes) {
  const document = await getDocument({ data: new Uint8Array(bytes), useSystemFonts: true }).promise;
  const texts = [];
  for (let number = 1; number <= document.numPages; number += 1) {
    const content = await (await document.getPage(number)).getTextContent();
    texts.push(content.items.map((item) => item.str).join(" "));
  }
  await document.destroy();
  return texts.join(" ");
}

const skip = desktopSkipReason();
const PRINT_BUTTON = `[...document.querySelectorAll("button")].find((b) => b.textContent.trim() === "Print / Save PDF")`;

describe("master timesheet printing in the desktop shell", { skip: skip ?? false }, () => {
  let shell;
  let dataHome;
  let pdf;
  let printFolder;

  before(async () => {
    await resetService();
    printFolder = await mkdtemp(path.join(os.tmpdir(), "velmora-e2e-timesheet-print-"));
    pdf = path.join(printFolder, "timesheet.pdf");
    // Read by the test build when it prints: the print goes to this file without a dialog.
    process.env.VELMORA_TEST_PRINT_TO_PDF = pdf;
    ({ shell, dataHome } = await launchShellInTempHome("timesheet-print"));
    await shell.signIn(DEMO_OWNER);
    await shell.goTo("/app/timesheets");
  });
  after(async () => {
    delete process.env.VELMORA_TEST_PRINT_TO_PDF;
    await shell?.close();
    await rm(dataHome, { recursive: true, force: true });
    await rm(printFolder, { recursive: true, force: true });
  });

  it("prints the report through the shell once both periods are drawn", async () => {
    await shell.waitFor(`return ${PRINT_BUTTON} && !${PRINT_BUTTON}.disabled && document.querySelector("caption")?.textContent === "Payroll by employee";`, {
      timeoutMs: 30_000,
      message: "the master timesheet ready to print",
    });
    await shell.click(PRINT_BUTTON);
    await eventually(() => existsSync(pdf) && readFileSync(pdf).length > 1000, Boolean, { timeoutMs: 30_000, message: "the printed PDF" });
    assert.equal(readFileSync(pdf).subarray(0, 5).toString("latin1"), "%PDF-");
    const printed = await eventually(() => pdfText(readFileSync(pdf)).catch(() => ""), (text) => text.includes("Company Total"), {
      timeoutMs: 15_000,
      message: "the report in the PDF",
    });
    // The heading shown only in print, and none of the page's controls.
    assert.match(printed, /· Timesheet/);
    assert.ok(!printed.includes("Print / Save PDF") && !printed.includes("Current Week"), "no toolbar is printed");
    assert.equal(await shell.run(`return document.body.textContent.includes("The print dialog could not be opened.");`), false);
  });
});
