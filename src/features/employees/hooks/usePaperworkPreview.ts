import { useCallback, useEffect, useRef, useState } from "react";
import { fetchPaperworkFile, type EmployeePaperwork } from "../api/employeeRecordApi";
import { previewFile, previewKind } from "../lib/paperworkPreview";

export interface PaperworkPreview {
  document: EmployeePaperwork;
  /** A temporary object address of the fetched file, released with the preview. */
  url: string;
  /** The file's text, for plain text only. */
  text: string | null;
}

/**
 * The open preview of one paperwork document. Its object address is released
 * when the preview closes, when another replaces it and when the section goes
 * away; a view that finishes after any of these is dropped.
 */
export function usePaperworkPreview(userId: string) {
  const [preview, setPreview] = useState<PaperworkPreview | null>(null);
  const [viewing, setViewing] = useState(false);
  const shownUrl = useRef<string | null>(null);
  const generation = useRef(0);

  const show = useCallback((next: PaperworkPreview | null) => {
    if (shownUrl.current) URL.revokeObjectURL(shownUrl.current);
    shownUrl.current = next?.url ?? null;
    setPreview(next);
  }, []);

  useEffect(
    () => () => {
      generation.current += 1;
      if (shownUrl.current) URL.revokeObjectURL(shownUrl.current);
      shownUrl.current = null;
    },
    [],
  );

  /** Fetches and shows the document; rejects with the failure's error. */
  const view = useCallback(
    async (document: EmployeePaperwork) => {
      const mine = ++generation.current;
      setViewing(true);
      try {
        const file = await fetchPaperworkFile(userId, document.id, true);
        const text =
          previewKind(document.media_type) === "text" ? new TextDecoder("utf-8").decode(await file.arrayBuffer()) : null;
        if (mine !== generation.current) return;
        show({ document, url: URL.createObjectURL(previewFile(file, document.media_type)), text });
      } finally {
        if (mine === generation.current) setViewing(false);
      }
    },
    [userId, show],
  );

  const close = useCallback(() => {
    generation.current += 1;
    setViewing(false);
    show(null);
  }, [show]);

  return { preview, viewing, view, close };
}
