// Printing the master timesheet in the real executable under Xvfb: "Print / Save
// PDF" reaches the shell's print, which (in this test build) prints the page to a
// PDF file instead of showing the dialog. The page's print styles decide what the
// file holds: the report with its print heading, not the toolbar.
import { before, it } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { printedText, printingTo } from "../support/desktopPrint.mjs";
import { DEMO_OWNER } from "../support/service.mjs";

const PRINT_BUTTON = `[...document.querySelectorAll("button")].find((b) => b.textContent.trim() === "Print / Save PDF")`;

describeDesktop("master timesheet printing in the desktop shell", () => {
  const desktop = useDesktopShell("timesheet-print", {
    account: DEMO_OWNER,
    path: "/app/timesheets",
    env: () => printingTo(pdf()),
  });
  const pdf = () => path.join(desktop.dataHome, "printed.pdf");
  let shell;
  before(() => ({ shell } = desktop));

  it("prints the report through the shell once both periods are drawn", async () => {
    await shell.waitFor(
      `return ${PRINT_BUTTON} && !${PRINT_BUTTON}.disabled && document.querySelector("caption")?.textContent === "Payroll by employee";`,
      {
        timeoutMs: 30_000,
        message: "the master timesheet ready to print",
      },
    );
    await shell.click(PRINT_BUTTON);
    const printed = await printedText(pdf(), (text) => text.includes("Company Total"), "the report in the PDF");
    // The heading shown only in print, and none of the page's controls.
    assert.match(printed, /· Timesheet/);
    assert.ok(!printed.includes("Print / Save PDF") && !printed.includes("Current Week"), "no toolbar is printed");
    assert.equal(await shell.run(`return document.body.textContent.includes("The print dialog could not be opened.");`), false);
  });
});
