// Printing in the real executable: the test build prints to the PDF file named by
// VELMORA_TEST_PRINT_TO_PDF instead of showing the dialog. These helpers make a
// shell print that way and read back what it printed.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { getDocument } from "pdfjs-dist/legacy/build/pdf.mjs";
import { eventually } from "./eventually.mjs";

/** The text of every page of a PDF, pages joined by a blank. */
export async function pdfText(bytes) {
  const document = await getDocument({ data: new Uint8Array(bytes), useSystemFonts: true }).promise;
  const texts = [];
  for (let number = 1; number <= document.numPages; number += 1) {
    const content = await (await document.getPage(number)).getTextContent();
    texts.push(content.items.map((item) => ("str" in item ? item.str : "")).join(" "));
  }
  await document.destroy();
  return texts.join(" ");
}

/** The environment under which the shell prints to the PDF file `pdf`. */
export function printingTo(pdf) {
  return { VELMORA_TEST_PRINT_TO_PDF: pdf };
}

/** Waits for the printed PDF to be written whole and for its text to pass `accept`; answers the text. */
export async function printedText(pdf, accept, message) {
  await eventually(() => existsSync(pdf) && readFileSync(pdf).length > 1000, Boolean, {
    timeoutMs: 30_000,
    message: "the printed PDF",
  });
  assert.equal(readFileSync(pdf).subarray(0, 5).toString("latin1"), "%PDF-");
  return eventually(() => pdfText(readFileSync(pdf)).catch(() => ""), accept, { timeoutMs: 15_000, message });
}
