import { useState, type FormEvent } from "react";
import { Dialog } from "@/components/Dialog";
import { ErrorNotice, Field, formInputClass, formSelectClass, primaryButtonClass, secondaryButtonClass } from "@/components/form";
import { useResourceWrite } from "@/records/resourceWrite";
import { DOCUMENT_TYPES, type DocumentType } from "../api/employeeRecordApi";
import { employeeWrites } from "../api/employeeWrites";
import { PAPERWORK_ACCEPT, paperworkFileProblem } from "../lib/paperworkRules";

const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";

interface UploadPaperworkDialogProps {
  userId: string;
  onUploaded: () => void;
  onClose: () => void;
}

/** The "Upload Paperwork" dialog, open while rendered; a refused upload keeps it open with its choices. */
export function UploadPaperworkDialog({ userId, onUploaded, onClose }: UploadPaperworkDialogProps) {
  const [documentType, setDocumentType] = useState<DocumentType>("Application");
  const [file, setFile] = useState<File | null>(null);
  // A file the rules refuse is said before anything is sent.
  const [problem, setProblem] = useState<string | null>(null);
  const send = useResourceWrite(employeeWrites.uploadPaperwork, { onSuccess: onUploaded });
  const uploading = send.isPending;
  const error = problem ?? send.error;

  function upload(event: FormEvent) {
    event.preventDefault();
    if (uploading) return;
    const refusal = paperworkFileProblem(file ?? { size: 0, type: "" });
    setProblem(refusal);
    if (refusal || !file) return;
    void send.run({ userId, documentType, file });
  }

  return (
    <Dialog title="Upload Paperwork" busy={uploading} onClose={() => (uploading ? undefined : onClose())}>
      <form onSubmit={upload} noValidate className="space-y-4">
        {error ? <ErrorNotice>{error}</ErrorNotice> : null}
        <Field label="Document Type">
          <select
            className={formSelectClass}
            value={documentType}
            onChange={(event) => setDocumentType(event.target.value as DocumentType)}
          >
            {DOCUMENT_TYPES.map((type) => (
              <option key={type} value={type}>
                {type}
              </option>
            ))}
          </select>
        </Field>
        <Field label="File">
          <input
            type="file"
            required
            accept={PAPERWORK_ACCEPT}
            className={formInputClass}
            aria-describedby="paperwork-file-hint"
            onChange={(event) => setFile(event.target.files?.[0] ?? null)}
          />
        </Field>
        <p id="paperwork-file-hint" className="text-sm text-graphite">
          PDF, text, PNG or JPEG. Up to 5 MB.
        </p>
        <div className="flex justify-end gap-2">
          <button type="button" className={secondaryButtonClass + DISABLED} disabled={uploading} onClick={onClose}>
            Cancel
          </button>
          <button type="submit" className={primaryButtonClass + DISABLED} disabled={uploading}>
            {uploading ? "Uploading…" : "Upload"}
          </button>
        </div>
      </form>
    </Dialog>
  );
}
