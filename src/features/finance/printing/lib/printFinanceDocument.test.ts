import { installFakeShell } from "@/lib/desktop/testing";
import {
  ASSET_WAIT_MS,
  PRINT_ROOT_LIMIT_MS,
  buildPrintDocumentHtml,
  createPrintRoot,
  printFinanceDocument,
} from "./printFinanceDocument";

const roots = () => document.querySelectorAll(".finance-print-root");

function documentElement(): HTMLElement {
  const element = document.createElement("article");
  element.className = "finance-document";
  element.innerHTML = '<h2>Summit</h2><img src="logo.png" alt="Company Logo"><p>Porch · Rosa</p>';
  document.body.append(element);
  return element;
}

let fontsReady: Promise<unknown>;

beforeEach(() => {
  document.title = "Finances";
  fontsReady = Promise.resolve();
  Object.defineProperty(document, "fonts", { configurable: true, get: () => ({ ready: fontsReady }) });
  vi.stubGlobal("requestAnimationFrame", (callback: FrameRequestCallback) =>
    window.setTimeout(() => callback(performance.now()), 16),
  );
  // jsdom never loads images: mark them complete, as a cached logo would be.
  Object.defineProperty(HTMLImageElement.prototype, "complete", { configurable: true, get: () => true });
});

afterEach(() => {
  window.dispatchEvent(new Event("afterprint"));
  document.body.innerHTML = "";
  delete window.__VELMORA_IPC__;
  delete (window as { __VELMORA_MOBILE__?: unknown }).__VELMORA_MOBILE__;
  vi.useRealTimers();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe("the print root", () => {
  it("copies the document under the print title and is removed once, by afterprint, restoring the title", () => {
    const { root } = createPrintRoot(documentElement(), "VELMORA Estimate EST-4");
    expect(root.parentElement).toBe(document.body);
    expect(document.body.lastElementChild).toBe(root);
    expect(root.querySelector(".finance-document h2")?.textContent).toBe("Summit");
    expect(root.querySelector("style")).toBeNull();
    expect(document.body.classList.contains("finance-printing")).toBe(true);
    expect(document.title).toBe("VELMORA Estimate EST-4");
    window.dispatchEvent(new Event("afterprint"));
    expect(roots()).toHaveLength(0);
    expect(document.body.classList.contains("finance-printing")).toBe(false);
    expect(document.title).toBe("Finances");
  });

  it("keeps one root when printing twice, and gives up a root whose afterprint never comes after 10 minutes", () => {
    vi.useFakeTimers();
    const element = documentElement();
    createPrintRoot(element, "First");
    createPrintRoot(element, "Second");
    expect(roots()).toHaveLength(1);
    expect(document.title).toBe("Second");
    vi.advanceTimersByTime(PRINT_ROOT_LIMIT_MS - 1);
    expect(roots()).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(roots()).toHaveLength(0);
    expect(document.title).toBe("Finances");
  });

  it("carries the desktop shell's page margins", () => {
    installFakeShell(() => null);
    const { root } = createPrintRoot(documentElement(), "T");
    expect(root.querySelector("style")?.textContent).toBe("@page { size: auto; margin: 36pt; }");
  });
});

describe("printing", () => {
  it("in the desktop shell asks the shell to print after the fonts, then keeps the root until afterprint", async () => {
    const shell = installFakeShell(() => null);
    let fontsLoaded: () => void = () => undefined;
    fontsReady = new Promise<void>((resolve) => (fontsLoaded = resolve));
    const printed = printFinanceDocument(documentElement(), "VELMORA Estimate Preview");
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(shell.commands()).toEqual([]);
    fontsLoaded();
    await expect(printed).resolves.toBe("dialog-closed");
    expect(shell.calls).toEqual([{ command: "print_finance_document", args: {} }]);
    expect(roots()).toHaveLength(1);
    window.dispatchEvent(new Event("afterprint"));
    expect(roots()).toHaveLength(0);
  });

  it("goes ahead after 3 s of fonts or images that never finish", async () => {
    vi.useFakeTimers();
    const shell = installFakeShell(() => null);
    fontsReady = new Promise(() => undefined);
    const printed = printFinanceDocument(documentElement(), "T");
    await vi.advanceTimersByTimeAsync(ASSET_WAIT_MS - 100);
    expect(shell.commands()).toEqual([]);
    await vi.advanceTimersByTimeAsync(200);
    await expect(printed).resolves.toBe("dialog-closed");
  });

  it("removes the root at once when the shell cannot print, passing its text on", async () => {
    installFakeShell(() => {
      throw "GTK print operation failed";
    });
    await expect(printFinanceDocument(documentElement(), "T")).rejects.toBe("GTK print operation failed");
    expect(roots()).toHaveLength(0);
    expect(document.title).toBe("Finances");
  });

  it("in the mobile shell hands the plugin a standalone document and answers its outcome", async () => {
    const printDocument = vi.fn(async () => ({ outcome: "cancelled" }));
    (window as { __VELMORA_MOBILE__?: unknown }).__VELMORA_MOBILE__ = {
      getPlatform: () => "ios",
      Plugins: { NativePrinting: { printDocument } },
    };
    const element = documentElement();
    await expect(printFinanceDocument(element, "VELMORA Invoice INV-7")).resolves.toBe("cancelled");
    expect(printDocument).toHaveBeenCalledWith({ title: "VELMORA Invoice INV-7", html: buildPrintDocumentHtml(element) });
  });

  it("in a browser opens the print dialog", async () => {
    const print = vi.spyOn(window, "print").mockImplementation(() => undefined);
    await expect(printFinanceDocument(documentElement(), "T")).resolves.toBe("dialog-closed");
    expect(print).toHaveBeenCalledOnce();
  });
});

it("builds a complete document of the element with its own print rules", () => {
  const html = buildPrintDocumentHtml(documentElement());
  expect(html.startsWith('<!doctype html><html><head><meta charset="utf-8"><style>')).toBe(true);
  expect(html).toContain("@page { margin: 0; }");
  expect(html).toContain('<body><article class="finance-document"><h2>Summit</h2>');
  expect(html.endsWith("</article></body></html>")).toBe(true);
});
