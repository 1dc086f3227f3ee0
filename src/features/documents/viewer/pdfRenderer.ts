// The PDF page renderer (pdf.js), loaded on demand the first time a PDF is
// shown, with its worker script bundled by the build: nothing comes from the
// network. Files come from other users, so fonts are never compiled to code
// (`isEvalSupported` off) and the WebAssembly decoders stay off.
import type { PDFWorker } from "pdfjs-dist";
import type { PdfDocumentLike } from "./pageRendering";

type PdfJs = typeof import("pdfjs-dist");

let loading: Promise<PdfJs> | null = null;
let starting: Promise<PDFWorker> | null = null;

function loadPdfJs(): Promise<PdfJs> {
  loading ??= Promise.all([import("pdfjs-dist"), import("pdfjs-dist/build/pdf.worker.min.mjs?url")]).then(([pdfjs, worker]) => {
    pdfjs.GlobalWorkerOptions.workerSrc = worker.default;
    return pdfjs;
  });
  // A failed load (a lost chunk) is tried again by the next PDF.
  loading.catch(() => (loading = null));
  return loading;
}

/**
 * Loads pdf.js and starts its worker, which every PDF then shares: called as soon as a PDF is
 * asked for, the script and the worker start while the file is still on its way, and a later
 * PDF finds both running. Each document is still destroyed on its own when it closes.
 */
export function preparePdfRenderer(): Promise<PDFWorker> {
  starting ??= loadPdfJs().then(async (pdfjs) => {
    const worker = new pdfjs.PDFWorker();
    await worker.promise;
    return worker;
  });
  const started = starting;
  started.then(
    (worker) => worker.destroyed && starting === started && (starting = null),
    () => starting === started && (starting = null),
  );
  return started;
}

async function runningWorker(): Promise<PDFWorker> {
  const worker = await preparePdfRenderer();
  if (!worker.destroyed) return worker;
  starting = null;
  return preparePdfRenderer();
}

/** An opening PDF: its document once read, and a way to give up on it (and free the worker's copy). */
export interface OpeningPdf {
  promise: Promise<PdfDocumentLike>;
  destroy(): void;
}

export function openPdfDocument(file: Blob): OpeningPdf {
  let task: { destroy(): Promise<void> } | null = null;
  let abandoned = false;
  const promise = (async () => {
    const [pdfjs, worker, bytes] = await Promise.all([loadPdfJs(), runningWorker(), file.arrayBuffer()]);
    if (abandoned) throw new Error("abandoned");
    const opening = pdfjs.getDocument({ data: new Uint8Array(bytes), worker, isEvalSupported: false, useWasm: false });
    task = opening;
    return (await opening.promise) as unknown as PdfDocumentLike;
  })();
  return {
    promise,
    destroy() {
      abandoned = true;
      void task?.destroy();
    },
  };
}
