// Printing an invoice in the real executable under Xvfb: "Print / Save PDF" in
// the invoice preview reaches the shell's print, which (in this test build)
// prints to a PDF file instead of showing the dialog; the page then hears
// "afterprint", drops its print layout and says the dialog closed.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { desktopSkipReason, launchShellInTempHome } from "../support/desktopShell.mjs";
import { DEMO_OWNER, resetService } from "../support/service.mjs";
import { getDocument } from "pdfjs-dist/legacy/build/pdf.mjs";
import { eventually } from "../support/eventually.mjs";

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

const button = (scope, label) => `[...${scope}.querySelectorAll("button")].find((b) => b.textContent.trim() === ${JSON.stringify(label)})`;
const FIRST_INVOICE = `[...document.querySelectorAll("details")].find((entry) => [...entry.querySelectorAll("h3, h4")].some((h) => /^INV-\\d+ · /.test(h.textContent.trim())))`;
const PREVIEW = `[...document.querySelectorAll("dialog, [role='dialog']")].find((d) => d.getAttribute("aria-labelledby") && document.getElementById(d.getAttribute("aria-labelledby"))?.textContent.trim() === "Invoice Preview")`;

describe("invoice printing in the desktop shell", { skip: skip ?? false }, () => {
  let shell;
  let dataHome;
  let pdf;
  let printFolder;

  before(async () => {
    await resetService();
    printFolder = await mkdtemp(path.join(os.tmpdir(), "velmora-e2e-print-"));
    pdf = path.join(printFolder, "invoice.pdf");
    // Read by the test build when it prints: the print goes to this file without a dialog.
    process.env.VELMORA_TEST_PRINT_TO_PDF = pdf;
    ({ shell, dataHome } = await launchShellInTempHome("finance-print"));
    await shell.signIn(DEMO_OWNER);
    await shell.goTo("/app/finance");
    await shell.waitFor(`return Boolean(${button("document", "Invoices")});`, { message: "the finance page" });
  });
  after(async () => {
    delete process.env.VELMORA_TEST_PRINT_TO_PDF;
    await shell?.close();
    await rm(dataHome, { recursive: true, force: true });
    await rm(printFolder, { recursive: true, force: true });
  });

  it("prints the previewed invoice through the shell and ends the page's print layout", async () => {
    await shell.click(button("document", "Invoices"));
    await shell.waitFor(`return Boolean(${FIRST_INVOICE});`, { message: "an invoice" });
    const heading = await shell.run(`${FIRST_INVOICE}.open = true; return ${FIRST_INVOICE}.querySelector("h3").textContent.trim();`);
    const number = /^INV-\d+/.exec(heading)[0];
    await shell.waitFor(`return Boolean(${button(FIRST_INVOICE, "Preview")});`, { message: "the invoice's Preview button" });
    await shell.click(button(FIRST_INVOICE, "Preview"));
    await shell.waitFor(`return ${PREVIEW}?.textContent.includes("Prepared with VELMORA");`, { message: "the invoice preview" });

    await shell.click(button(PREVIEW, "Print / Save PDF"));
    await eventually(() => existsSync(pdf) && readFileSync(pdf).length > 1000, Boolean, { timeoutMs: 30_000, message: "the printed PDF" });
    assert.equal(readFileSync(pdf).subarray(0, 5).toString("latin1"), "%PDF-");
    // Only the customer document is printed, not the page around it.
    const printed = await eventually(() => pdfText(readFileSync(pdf)).catch(() => ""), (text) => text.includes(number), { timeoutMs: 15_000, message: `${number} in the PDF` });
    assert.ok(printed.includes("Prepared with VELMORA"), "the document's footer is printed");
    assert.ok(!printed.includes("Record Payment") && !printed.includes("Print / Save PDF"), "no page controls are printed");
    await shell.waitFor(`return ${PREVIEW}?.textContent.includes("Print dialog closed. Check your saved PDF or printer status.");`, { message: "the page's print outcome" });
    await shell.waitFor(`return !document.querySelector(".finance-print-root") && !document.body.classList.contains("finance-printing");`, {
      timeoutMs: 30_000,
      message: "the print layout removed after afterprint",
    });
  });
});
