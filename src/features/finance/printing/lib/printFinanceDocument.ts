// Printing a customer document: a copy of it goes into a print root at the end of
// the page, the print rules hide everything else, and the host prints: the
// desktop shell through its print command, the mobile shell through its printing
// plugin (with a standalone HTML document), a browser through its print dialog.
import { invoke } from "@/lib/desktop/bridge";
import { getMobileShellBridge, isDesktopShellRuntime, isMobileShellRuntime } from "@/lib/runtime";
import { settledOrAfter } from "@/lib/settledOrAfter";

export const PRINT_ROOT_CLASS = "finance-print-root";
export const PRINTING_CLASS = "finance-printing";
export const PRINT_ROOT_LIMIT_MS = 600_000;
export const ASSET_WAIT_MS = 3_000;

let pendingCleanup: (() => void) | null = null;

/** Puts a copy of `element` into a new print root and sets the print title; the clean-up undoes both, once. */
export function createPrintRoot(element: HTMLElement, title: string): { root: HTMLElement; cleanup: () => void } {
  pendingCleanup?.();
  const root = document.createElement("section");
  root.className = PRINT_ROOT_CLASS;
  const pageRule = isDesktopShellRuntime()
    ? "@page { size: auto; margin: 36pt; }"
    : isMobileShellRuntime()
      ? "@page { size: auto; margin: 0; }"
      : "";
  if (pageRule) {
    const style = document.createElement("style");
    style.textContent = pageRule;
    root.append(style);
  }
  root.append(element.cloneNode(true));
  document.body.append(root);
  document.body.classList.add(PRINTING_CLASS);
  const keptTitle = document.title;
  document.title = title;

  let done = false;
  const cleanup = () => {
    if (done) return;
    done = true;
    window.clearTimeout(timer);
    window.removeEventListener("afterprint", cleanup);
    root.remove();
    document.body.classList.remove(PRINTING_CLASS);
    document.title = keptTitle;
    if (pendingCleanup === cleanup) pendingCleanup = null;
  };
  const timer = window.setTimeout(cleanup, PRINT_ROOT_LIMIT_MS);
  window.addEventListener("afterprint", cleanup);
  pendingCleanup = cleanup;
  return { root, cleanup };
}

function imageSettled(image: HTMLImageElement): Promise<void> {
  if (image.complete) return Promise.resolve();
  return new Promise((resolve) => {
    image.addEventListener("load", () => resolve(), { once: true });
    image.addEventListener("error", () => resolve(), { once: true });
  });
}

/** Fonts and the root's images, or 3 s, whichever comes first. */
function assetsReady(root: HTMLElement): Promise<void> {
  const fonts = document.fonts?.ready ?? Promise.resolve();
  const images = Promise.all([...root.querySelectorAll("img")].map(imageSettled));
  return settledOrAfter(Promise.all([fonts, images]), ASSET_WAIT_MS);
}

const nextFrame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));

interface NativePrintingPlugin {
  printDocument(options: { title: string; html: string }): Promise<{ outcome?: string } | undefined>;
}

function nativePrinting(): NativePrintingPlugin | null {
  const bridge = getMobileShellBridge() as { Plugins?: Record<string, unknown> } | undefined;
  const plugin = bridge?.Plugins?.NativePrinting as Partial<NativePrintingPlugin> | undefined;
  return plugin && typeof plugin.printDocument === "function" ? (plugin as NativePrintingPlugin) : null;
}

/** Prints `element` under `title`; answers "cancelled", "opened", "dialog-closed" or the mobile plugin's outcome. */
export async function printFinanceDocument(element: HTMLElement, title: string): Promise<string> {
  const { root, cleanup } = createPrintRoot(element, title);
  try {
    await assetsReady(root);
    await nextFrame();
    await nextFrame();
    if (isMobileShellRuntime()) {
      const plugin = nativePrinting();
      if (!plugin) throw new Error("Printing is not available on this device.");
      const answer = await plugin.printDocument({ title, html: buildPrintDocumentHtml(element) });
      return String(answer?.outcome ?? "dialog-closed");
    }
    if (isDesktopShellRuntime()) {
      await invoke("print_finance_document");
      return "dialog-closed";
    }
    window.print();
    return "dialog-closed";
  } catch (failure) {
    cleanup();
    throw failure;
  }
}

const PRINT_DOCUMENT_STYLE = `
@page { margin: 0; }
body { margin: 0; color: #111; background: #fff; font: 10pt/1.4 Arial, sans-serif; }
h2 { font-size: 20pt; margin: 0 0 6pt; }
h3 { font-size: 14pt; margin: 10pt 0; }
p { margin: 8pt 0; white-space: pre-wrap; }
strong { font-weight: bold; }
table { width: 100%; table-layout: fixed; border-collapse: collapse; margin: 10pt 0; }
th, td { text-align: left; padding: 6pt 4pt; vertical-align: top; overflow-wrap: anywhere; }
tr > th:first-child { width: 70%; }
thead { display: table-header-group; }
tr > :is(th, td):not(:first-child) { text-align: right; }
tbody tr:nth-child(odd) { background: #f2f4f3; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
dl { margin-left: auto; max-width: 230pt; }
dl > div { display: grid; grid-template-columns: minmax(0, 1fr) 84pt; gap: 9pt; text-align: right; margin: 8pt 0; }
dd { margin: 0; }
.finance-company { border-bottom: 1px solid #dce2df; padding-bottom: 12pt; margin-bottom: 15pt; }
.finance-company-identity { display: flex; align-items: flex-start; gap: 12pt; }
.finance-company-identity img { width: 42pt; height: 42pt; object-fit: contain; flex-shrink: 0; }
.finance-company h2 { margin: 0 0 4pt; font-size: 12pt; line-height: 1.4; font-weight: 600; }
.finance-company p { margin: 0; font-size: 9pt; line-height: 1.5; }
tr, img { break-inside: avoid; page-break-inside: avoid; }
.print-keep-with-next { break-inside: avoid; page-break-inside: avoid; break-after: avoid; page-break-after: avoid; }
.print-keep-with-next::after { content: ""; display: block; height: 8rem; margin-bottom: -8rem; }
img { max-height: 48pt; max-width: 100%; }
`;

/** A standalone HTML document of `element` with its own print rules (the mobile plugin prints it). */
export function buildPrintDocumentHtml(element: HTMLElement): string {
  return `<!doctype html><html><head><meta charset="utf-8"><style>${PRINT_DOCUMENT_STYLE}</style></head><body>${element.outerHTML}</body></html>`;
}
