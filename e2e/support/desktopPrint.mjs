// Printing in the real executable: the test build prints to the PDF file named by
// VELMORA_TEST_PRINT_TO_PDF instead of showing the dialog. These helpers launch a
// shell printing that way and read back what it printed.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { getDocument } from "pdfjs-dist/legacy/build/pdf.mjs";
import { launchShellInTempHome } from "./desktopShell.mjs";
import { eventually } from "./eventually.mjs";

/** The text of every page of a PDF, pages joined by a blank. */
export async function pdfText(bytes) {
  const document = await getDocument({ data: new Uint8Array(bytes), useSystemFonts: true }).promise;
  const texts = [];
  for (let number = 1; number <= document.numPages; number += 1) {
    const content = await (await document.getPage(number)).getTextContent();
    texts.push(content.items.map((item) => item.str).join(" "));
  }
  await document.destroy();
  return texts.join(" ");
}

/** Launches the shell in a temporary home with its prints going to a PDF file. Answers the shell, that file and `close`. */
export async function launchShellPrintingToPdf(name) {
  const printFolder = await mkdtemp(path.join(os.tmpdir(), `velmora-e2e-${name}-`));
  const pdf = path.join(printFolder, `${name}.pdf`);
  let launched;
  try {
    launched = await launchShellInTempHome(name, { env: { VELMORA_TEST_PRINT_TO_PDF: pdf } });
  } catch (error) {
    await rm(printFolder, { recursive: true, force: true });
    throw error;
  }
  const { shell, dataHome } = launched;
  const close = async () => {
    await shell.close();
    // The web view's helper processes may still be writing there for a moment after the shell ended.
    await rm(dataHome, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    await rm(printFolder, { recursive: true, force: true });
  };
  return { shell, pdf, close };
}

/** Waits for the printed PDF to be written whole and for its text to pass `accept`; answers the text. */
export async function printedText(pdf, accept, message) {
  await eventually(() => existsSync(pdf) && readFileSync(pdf).length > 1000, Boolean, { timeoutMs: 30_000, message: "the printed PDF" });
  assert.equal(readFileSync(pdf).subarray(0, 5).toString("latin1"), "%PDF-");
  return eventually(() => pdfText(readFileSync(pdf)).catch(() => ""), accept, { timeoutMs: 15_000, message });
}
