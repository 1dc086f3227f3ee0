// Printing a finance document in the real executable: the page lays out a print
// root, asks the shell to print through print_finance_document, and removes the
// root when "afterprint" comes. Test builds print to a PDF file without the
// dialog (VELMORA_TEST_PRINT_TO_PDF) or answer the dialog "cancel" without
// showing it (VELMORA_TEST_PRINT_CANCEL); "afterprint" must come either way.
import { after, test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { openShellSession, waitUntil } from "./harness.mjs";

const folder = mkdtempSync(join(tmpdir(), "velmora-print-"));
after(() => rmSync(folder, { recursive: true, force: true }));

// What the finance page does around a print: a print root, the print title, and
// the clean-up on "afterprint"; then the shell's print command.
const PRINT = `
  const done = arguments[arguments.length - 1];
  window.__keptTitle = document.title;
  const root = document.createElement("section");
  root.className = "finance-print-root";
  root.innerHTML = "<article class='finance-document'><h2>Summit Roofing Co.</h2><p>Porch · Rosa</p></article>";
  document.body.append(root);
  document.body.classList.add("finance-printing");
  document.title = "VELMORA Estimate EST-4";
  window.addEventListener("afterprint", () => {
    root.remove();
    document.body.classList.remove("finance-printing");
    document.title = window.__keptTitle;
  }, { once: true });
  window.__VELMORA_IPC__.invoke("print_finance_document").then((value) => done({ value }), (error) => done({ error: String(error) }));
`;

const rootGone = (session) =>
  session.execute(
    "return document.querySelector('.finance-print-root') === null && !document.body.classList.contains('finance-printing');",
  );

async function printWith(env, check) {
  const session = await openShellSession({ env });
  try {
    // A user prints from a page the application has drawn; a print asked for while it is still
    // starting can come out empty when its first render lands in the middle of the print.
    await session.waitForApp();
    const before = await session.execute("return document.title;");
    assert.deepEqual(await session.executeAsync(PRINT), { value: null });
    await waitUntil(() => rootGone(session), 60000, "afterprint to remove the print root");
    assert.equal(await session.execute("return document.title;"), before);
    await check();
  } finally {
    await session.close().catch(() => {});
  }
}

test("a print to a PDF file ends with afterprint, which clears the print root and the print title", async () => {
  const pdf = join(folder, "estimate.pdf");
  await printWith({ VELMORA_TEST_PRINT_TO_PDF: pdf }, async () => {
    await waitUntil(() => existsSync(pdf) && readFileSync(pdf).length > 0, 30000, "the PDF file");
    assert.equal(readFileSync(pdf).subarray(0, 5).toString("latin1"), "%PDF-");
  });
});

test("a cancelled print dialog still ends with afterprint", async () => {
  await printWith({ VELMORA_TEST_PRINT_CANCEL: "1" }, async () => {});
});
