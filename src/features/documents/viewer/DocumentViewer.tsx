import { useEffect, useState } from "react";
import { Dialog } from "@/components/Dialog";
import { errorText } from "@/lib/errorText";
import { viewDocument, type Document } from "../api/documentsApi";
import { DocumentPreview } from "./DocumentPreview";
import { preparePdfRenderer } from "./pdfRenderer";

export const VIEW_FAILED = "Unable to view this file.";

/** A company document shown in place, without saving it; saving stays with the list's "Download". */
export function DocumentViewer({
  document,
  onClose,
  explain = errorText,
}: {
  document: Pick<Document, "id" | "title" | "media_type">;
  onClose: () => void;
  /** The message for a failed read (the page's, which knows when access changed). */
  explain?: (failure: unknown, fallback: string) => string;
}) {
  const [file, setFile] = useState<Blob | null>(null);
  const [error, setError] = useState("");

  useEffect(() => {
    let open = true;
    // The renderer starts while the file downloads; a failure shows once the file is opened.
    if (document.media_type === "application/pdf") preparePdfRenderer().catch(() => undefined);
    viewDocument(document.id).then(
      (answer) => open && setFile(answer),
      (failure: unknown) => open && setError(explain(failure, VIEW_FAILED)),
    );
    return () => {
      open = false;
    };
    // One read per document: a new `explain` from the page's render does not read it again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [document.id, document.media_type]);

  return (
    <Dialog title={document.title} wide onClose={onClose}>
      {error ? (
        <p role="alert" className="text-sm text-red-700">
          {error}
        </p>
      ) : file ? (
        <DocumentPreview file={file} mediaType={document.media_type} title={document.title} />
      ) : (
        <p role="status">Loading document…</p>
      )}
    </Dialog>
  );
}
