// Printing an invoice in the real executable under Xvfb: "Print / Save PDF" in
// the invoice preview reaches the shell's print, which (in this test build)
// prints to a PDF file instead of showing the dialog; the page then hears
// "afterprint", drops its print layout and says the dialog closed.
import { before, it } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { printedText, printingTo } from "../support/desktopPrint.mjs";
import { DEMO_OWNER } from "../support/service.mjs";

const button = (scope, label) =>
  `[...${scope}.querySelectorAll("button")].find((b) => b.textContent.trim() === ${JSON.stringify(label)})`;
const FIRST_INVOICE = `[...document.querySelectorAll("details")].find((entry) => [...entry.querySelectorAll("h3, h4")].some((h) => /^INV-\\d+ · /.test(h.textContent.trim())))`;
const PREVIEW = `[...document.querySelectorAll("dialog, [role='dialog']")].find((d) => d.getAttribute("aria-labelledby") && document.getElementById(d.getAttribute("aria-labelledby"))?.textContent.trim() === "Invoice Preview")`;

describeDesktop("invoice printing in the desktop shell", () => {
  const desktop = useDesktopShell("finance-print", { account: DEMO_OWNER, path: "/app/finance", env: () => printingTo(pdf()) });
  const pdf = () => path.join(desktop.dataHome, "printed.pdf");
  let shell;
  before(async () => {
    ({ shell } = desktop);
    await shell.waitFor(`return Boolean(${button("document", "Invoices")});`, { message: "the finance page" });
  });

  it("prints the previewed invoice through the shell and ends the page's print layout", async () => {
    await shell.click(button("document", "Invoices"));
    await shell.waitFor(`return Boolean(${FIRST_INVOICE});`, { message: "an invoice" });
    const heading = await shell.run(
      `${FIRST_INVOICE}.open = true; return ${FIRST_INVOICE}.querySelector("h3").textContent.trim();`,
    );
    const number = /^INV-\d+/.exec(heading)[0];
    await shell.waitFor(`return Boolean(${button(FIRST_INVOICE, "Preview")});`, { message: "the invoice's Preview button" });
    await shell.click(button(FIRST_INVOICE, "Preview"));
    await shell.waitFor(`return ${PREVIEW}?.textContent.includes("Prepared with VELMORA");`, { message: "the invoice preview" });

    await shell.click(button(PREVIEW, "Print / Save PDF"));
    // Only the customer document is printed, not the page around it.
    const printed = await printedText(pdf(), (text) => text.includes(number), `${number} in the PDF`);
    assert.ok(printed.includes("Prepared with VELMORA"), "the document's footer is printed");
    assert.ok(!printed.includes("Record Payment") && !printed.includes("Print / Save PDF"), "no page controls are printed");
    await shell.waitFor(
      `return ${PREVIEW}?.textContent.includes("Print dialog closed. Check your saved PDF or printer status.");`,
      { message: "the page's print outcome" },
    );
    await shell.waitFor(
      `return !document.querySelector(".finance-print-root") && !document.body.classList.contains("finance-printing");`,
      {
        timeoutMs: 30_000,
        message: "the print layout removed after afterprint",
      },
    );
  });
});
