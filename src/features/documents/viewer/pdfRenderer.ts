// The PDF page renderer (pdf.js), loaded on demand the first time a PDF is
// shown, with its worker script bundled by the build: nothing comes from the
// network. Files come from other users, so fonts are never compiled to code
// (`isEvalSupported` off) and the WebAssembly decoders stay off.
import type { PdfDocumentLike } from "./pageRendering";

type PdfJs = typeof import("pdfjs-dist");

let loading: Promise<PdfJs> | null = null;

function loadPdfJs(): Promise<PdfJs> {
  loading ??= Promise.all([import("pdfjs-dist"), import("pdfjs-dist/build/pdf.worker.min.mjs?url")]).then(([pdfjs, worker]) => {
    pdfjs.GlobalWorkerOptions.workerSrc = worker.default;
    return pdfjs;
  });
  // A failed load (a lost chunk) is tried again by the next PDF.
  loading.catch(() => (loading = null));
  return loading;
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
    const [pdfjs, bytes] = await Promise.all([loadPdfJs(), file.arrayBuffer()]);
    if (abandoned) throw new Error("abandoned");
    const opening = pdfjs.getDocument({ data: new Uint8Array(bytes), isEvalSupported: false, useWasm: false });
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
