import { useEffect } from "react";
import { preparePdfRenderer } from "./pdfRenderer";

/**
 * While `wanted` (a PDF is listed and may be viewed), starts the PDF renderer once the page has
 * gone idle, so that "View" finds pdf.js and its worker running. Nothing is shown meanwhile.
 */
export function usePdfRendererWarmUp(wanted: boolean) {
  useEffect(() => {
    if (!wanted) return;
    const start = () => void preparePdfRenderer().catch(() => undefined);
    if (typeof window.requestIdleCallback === "function") {
      const handle = window.requestIdleCallback(start, { timeout: 3000 });
      return () => window.cancelIdleCallback(handle);
    }
    const handle = window.setTimeout(start, 500);
    return () => window.clearTimeout(handle);
  }, [wanted]);
}
