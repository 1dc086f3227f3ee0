// Download and deletion of listed documents: one of each at a time, each
// failure kept until that action is tried again.
import { useState, type ReactNode } from "react";
import { errorText } from "@/lib/errorText";
import { saveBlobToDevice } from "@/lib/saveBlobToDevice";
import { useResourceWrite } from "@/records/resourceWrite";
import { documentWrites } from "../api/documentWrites";
import { downloadDocument, type Document } from "../api/documentsApi";
import { safeFileName } from "../lib/safeFileName";

export const SAVE_TITLE = "Company Document";

/** What a failed action on a listed document says when the user's access changed, else null (the page's). */
export type ExplainDocumentFailure = (document: Document, failure: unknown) => string | null;

export function useDocumentActions(confirm: (question: ReactNode) => Promise<boolean>, explain: ExplainDocumentFailure) {
  // A download reads the file and saves it on the device, no write: its progress is kept here.
  const [downloadingId, setDownloadingId] = useState<number | null>(null);
  const [downloadError, setDownloadError] = useState("");
  const deletion = useResourceWrite({
    ...documentWrites.remove,
    explainFailure: (failure, document) => explain(document, failure),
  });

  async function download(document: Document) {
    if (downloadingId !== null) return;
    setDownloadingId(document.id);
    setDownloadError("");
    try {
      const file = await downloadDocument(document.id);
      // The name was chosen by whoever uploaded the file: only a plain base name reaches the dialog.
      await saveBlobToDevice(file, safeFileName(document.filename), SAVE_TITLE);
    } catch (failure) {
      setDownloadError(explain(document, failure) ?? errorText(failure, "Download failed."));
    } finally {
      setDownloadingId(null);
    }
  }

  async function remove(document: Document) {
    if (deletion.isPending || !(await confirm(`Delete ${document.title}?`))) return;
    void deletion.run(document);
  }

  return {
    download,
    remove,
    downloadingId,
    deletingId: deletion.pendingInputs[0]?.id ?? null,
    downloadError,
    deleteError: deletion.error ?? "",
  };
}
