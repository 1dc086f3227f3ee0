import { useEffect, useRef, useState } from "react";
import { formSelectClass, secondaryButtonClass } from "@/components/form";
import { openPdfDocument } from "./pdfRenderer";
import { createPageRenderer, type PdfDocumentLike } from "./pageRendering";

export const PDF_OPEN_FAILED = "This PDF could not be displayed. You can still download it.";
export const PDF_PAGE_FAILED = "This page could not be displayed. You can still download the PDF.";
export const ZOOM_FACTORS = [1, 1.5, 2] as const;
/** The renderer's scale at 100 %. */
const BASE_SCALE = 1.3;

/** One PDF page at a time on a canvas, with page and zoom controls. */
export function PdfPageViewer({ file }: { file: Blob }) {
  const [pdf, setPdf] = useState<PdfDocumentLike | null>(null);
  const [pageNumber, setPageNumber] = useState(1);
  const [zoom, setZoom] = useState<number>(1);
  const [error, setError] = useState("");
  const [loading, setLoading] = useState(true);
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const [renderer] = useState(createPageRenderer);

  useEffect(() => {
    let closed = false;
    let opened: PdfDocumentLike | null = null;
    const opening = openPdfDocument(file);
    opening.promise.then(
      (document) => {
        if (closed) return void document.destroy();
        opened = document;
        setPdf(document);
      },
      () => {
        if (closed) return;
        setError(PDF_OPEN_FAILED);
        setLoading(false);
      },
    );
    return () => {
      closed = true;
      renderer.stop();
      opening.destroy();
      void opened?.destroy();
    };
  }, [file, renderer]);

  useEffect(() => {
    if (!pdf || !canvasRef.current) return;
    setLoading(true);
    setError("");
    void renderer
      .render(pdf, pageNumber, zoom * BASE_SCALE, () => canvasRef.current)
      .then((outcome) => {
        if (outcome === "superseded") return;
        if (outcome === "failed") setError(PDF_PAGE_FAILED);
        setLoading(false);
      });
  }, [pdf, pageNumber, zoom, renderer]);

  const pageCount = pdf?.numPages;
  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center gap-3">
        <button
          type="button"
          className={secondaryButtonClass}
          disabled={!pdf || pageNumber <= 1}
          onClick={() => setPageNumber((n) => n - 1)}
        >
          Previous
        </button>
        <span>
          Page {pageNumber} of {pageCount ?? "…"}
        </span>
        <button
          type="button"
          className={secondaryButtonClass}
          disabled={!pdf || pageNumber >= (pageCount ?? 0)}
          onClick={() => setPageNumber((n) => n + 1)}
        >
          Next
        </button>
        <label className="ml-auto flex items-center gap-2">
          Zoom
          <select className={formSelectClass} value={zoom} onChange={(event) => setZoom(Number(event.target.value))}>
            {ZOOM_FACTORS.map((factor) => (
              <option key={factor} value={factor}>
                {factor * 100}%
              </option>
            ))}
          </select>
        </label>
      </div>
      {loading && <p role="status">Loading PDF…</p>}
      {error && (
        <p role="alert" className="text-sm text-red-700">
          {error}
        </p>
      )}
      <div className="max-h-[60vh] overflow-auto">
        <canvas ref={canvasRef} aria-label={`PDF page ${pageNumber}`} className={zoom === 1 ? "max-w-full" : "max-w-none"} />
      </div>
    </div>
  );
}
