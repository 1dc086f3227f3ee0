import { useEffect } from "react";
import { onceIdle } from "@/lib/onceIdle";
import { preparePdfRenderer } from "./pdfRenderer";

/**
 * While `wanted` (a PDF is listed and may be viewed), starts the PDF renderer once the page has
 * gone idle, so that "View" finds pdf.js and its worker running. Nothing is shown meanwhile.
 */
export function usePdfRendererWarmUp(wanted: boolean) {
  useEffect(() => {
    if (!wanted) return;
    return onceIdle(() => void preparePdfRenderer().catch(() => undefined), 3000);
  }, [wanted]);
}
