// Download and deletion of listed documents: one of each at a time, each
// failure kept until that action is tried again.
import { useState, type ReactNode } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { saveBlobToDevice } from "@/lib/saveBlobToDevice";
import { deleteDocument, documentKeys, downloadDocument, type Document } from "../api/documentsApi";
import { safeFileName } from "../lib/safeFileName";

export const SAVE_TITLE = "Company Document";

/** The message of a failed action on a document (the page's, which knows when access changed). */
export type ExplainDocumentFailure = (document: Document, failure: unknown, fallback: string) => string;

export function useDocumentActions(confirm: (question: ReactNode) => Promise<boolean>, explain: ExplainDocumentFailure) {
  const queryClient = useQueryClient();
  const [downloadingId, setDownloadingId] = useState<number | null>(null);
  const [deletingId, setDeletingId] = useState<number | null>(null);
  const [downloadError, setDownloadError] = useState("");
  const [deleteError, setDeleteError] = useState("");

  async function download(document: Document) {
    if (downloadingId !== null) return;
    setDownloadingId(document.id);
    setDownloadError("");
    try {
      const file = await downloadDocument(document.id);
      // The name was chosen by whoever uploaded the file: only a plain base name reaches the dialog.
      await saveBlobToDevice(file, safeFileName(document.filename), SAVE_TITLE);
    } catch (failure) {
      setDownloadError(explain(document, failure, "Download failed."));
    } finally {
      setDownloadingId(null);
    }
  }

  async function remove(document: Document) {
    if (deletingId !== null) return;
    if (!(await confirm(`Delete ${document.title}?`))) return;
    setDeletingId(document.id);
    setDeleteError("");
    try {
      await deleteDocument(document.id);
      await invalidateDocumentLists(queryClient);
    } catch (failure) {
      setDeleteError(explain(document, failure, "Delete failed."));
    } finally {
      setDeletingId(null);
    }
  }

  return { download, remove, downloadingId, deletingId, downloadError, deleteError };
}

export function invalidateDocumentLists(queryClient: ReturnType<typeof useQueryClient>) {
  return Promise.all([
    queryClient.invalidateQueries({ queryKey: documentKeys.all }),
    queryClient.invalidateQueries({ queryKey: documentKeys.folders }),
  ]);
}
