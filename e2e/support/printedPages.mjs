// What a tab prints, read back: Chromium's PDF of the page under its print
// rules, as pages of text items, and the checks the print tests share.
import { getDocument } from "pdfjs-dist/legacy/build/pdf.mjs";

/** The page margin of the print rules (14 mm), in points. */
export const PAGE_MARGIN_PT = (14 / 25.4) * 72;

/**
 * @typedef {{ text: string, x: number, y: number }} PrintedItem A text run: its left edge and baseline, in points from the page's bottom left.
 * @typedef {{ width: number, height: number, items: PrintedItem[] }} PrintedPage
 */

/**
 * The tab printed to PDF (at the page size its print rules ask for), read back page by page; blank runs left out.
 *
 * @param {import("playwright-core").Page} page
 * @returns {Promise<PrintedPage[]>}
 */
export async function printedPages(page) {
  const pdf = await page.pdf({ preferCSSPageSize: true });
  const document = await getDocument({ data: new Uint8Array(pdf), useSystemFonts: true }).promise;
  const pages = [];
  try {
    for (let number = 1; number <= document.numPages; number += 1) {
      const pdfPage = await document.getPage(number);
      const content = await pdfPage.getTextContent();
      const items = [];
      for (const item of content.items) {
        if ("str" in item && item.str.trim() !== "") items.push({ text: item.str, x: item.transform[4], y: item.transform[5] });
      }
      pages.push({ width: pdfPage.view[2], height: pdfPage.view[3], items });
    }
  } finally {
    await document.destroy();
  }
  return pages;
}

/**
 * Where the first text run that `match` accepts prints, in reading order, after the run `after` when given:
 * its page (1-based) and baseline. Null when it does not print.
 *
 * @param {PrintedPage[]} pages
 * @param {(text: string) => boolean} match
 * @param {{ page: number, index: number } | null} [after]
 * @returns {{ page: number, index: number, y: number } | null}
 */
export function findPrinted(pages, match, after = null) {
  for (let number = after?.page ?? 1; number <= pages.length; number += 1) {
    const items = pages[number - 1].items;
    const start = after && number === after.page ? after.index + 1 : 0;
    for (let index = start; index < items.length; index += 1) {
      if (match(items[index].text)) return { page: number, index, y: items[index].y };
    }
  }
  return null;
}

/**
 * Puts an empty block of `heightPt` points before the element that `selector` finds in the tab (replacing the
 * one put before), so that the element prints further down its page; null removes it.
 *
 * @param {import("playwright-core").Page} page
 * @param {string} selector
 * @param {number | null} heightPt
 */
export function pushDown(page, selector, heightPt) {
  return page.evaluate(
    ({ selector, heightPt }) => {
      document.querySelector("[data-print-test-spacer]")?.remove();
      if (heightPt === null) return;
      const spacer = document.createElement("div");
      spacer.setAttribute("data-print-test-spacer", "");
      spacer.style.height = `${heightPt}pt`;
      /** @type {Element} */ (document.querySelector(selector)).before(spacer);
    },
    { selector, heightPt },
  );
}
