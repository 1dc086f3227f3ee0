import { useState } from "react";
import { ConfirmDialog } from "@/components/ConfirmDialog";
import { ErrorNotice, Notice, formButtonClass } from "@/components/form";
import { errorText } from "@/lib/errorText";
import { saveBlobToDevice } from "@/lib/saveBlobToDevice";
import { useResourceWrite } from "@/records/resourceWrite";
import { fetchPaperworkFile, usePaperworkPage, type EmployeePaperwork } from "../api/employeeRecordApi";
import { employeeWrites } from "../api/employeeWrites";
import { REQUEST_FAILED_MESSAGE } from "@/lib/api";
import { usePaperworkPreview } from "../hooks/usePaperworkPreview";
import { pageAfterDelete, pagerView, sizeInKb } from "../lib/paperworkRules";
import { LoadFailure } from "./LoadFailure";
import { PaperworkPreviewDialog } from "./PaperworkPreviewDialog";
import { UploadPaperworkDialog } from "./UploadPaperworkDialog";

export const PAPERWORK_SAVE_TITLE = "Employee Paperwork";
const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";

interface PaperworkSectionProps {
  userId: string;
  fullName: string;
  uploaded: boolean;
  onUploaded: () => void;
}

/** The "Paperwork" section: the documents in pages of 100, with upload, view, download and delete. */
export function PaperworkSection({ userId, fullName, uploaded, onUploaded }: PaperworkSectionProps) {
  const [page, setPage] = useState(0);
  const [uploading, setUploading] = useState(false);
  const [removing, setRemoving] = useState<EmployeePaperwork | null>(null);
  // A download reads a file and hands it to the save dialog: no write, so its busy state is kept here.
  const [downloading, setDownloading] = useState(false);
  const [actionError, setActionError] = useState<string | null>(null);
  const list = usePaperworkPage(userId, page);
  const { preview, viewing, view, close } = usePaperworkPreview(userId);
  const entries = list.data ?? [];
  const pager = pagerView(page, entries.length, list.isFetching);
  const remove = useResourceWrite(employeeWrites.deletePaperwork, {
    onSuccess: () => {
      setRemoving(null);
      setPage(pageAfterDelete(page, entries.length));
    },
  });

  async function viewDocument(document: EmployeePaperwork) {
    setActionError(null);
    try {
      await view(document);
    } catch (failure) {
      setActionError(errorText(failure, REQUEST_FAILED_MESSAGE));
    }
  }

  async function download(document: EmployeePaperwork) {
    setActionError(null);
    setDownloading(true);
    try {
      await saveBlobToDevice(await fetchPaperworkFile(userId, document.id), document.filename, PAPERWORK_SAVE_TITLE);
    } catch (failure) {
      setActionError(errorText(failure, REQUEST_FAILED_MESSAGE));
    } finally {
      setDownloading(false);
    }
  }

  function confirmDelete() {
    if (!removing || remove.isPending) return;
    void remove.run({ userId, documentId: removing.id });
  }

  function finishUpload() {
    setUploading(false);
    setPage(0);
    onUploaded();
  }

  return (
    <section aria-labelledby="employee-paperwork-heading" className="space-y-4">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <h3 id="employee-paperwork-heading" className="text-lg font-semibold text-ink">
          Paperwork
        </h3>
        <button type="button" className={formButtonClass} aria-haspopup="dialog" onClick={() => setUploading(true)}>
          Upload Paperwork
        </button>
      </div>
      {uploaded ? <Notice>Paperwork Uploaded</Notice> : null}
      {list.isPending ? <p className="text-sm text-graphite">Loading paperwork…</p> : null}
      {list.isError ? (
        <LoadFailure
          lead="Unable to load paperwork. "
          error={list.error}
          retryLabel="Retry Paperwork"
          onRetry={() => void list.refetch()}
        />
      ) : null}
      {list.isSuccess && entries.length === 0 ? <p className="text-sm text-graphite">No paperwork uploaded.</p> : null}
      {entries.length > 0 ? (
        <ul aria-label="Paperwork" className="divide-y divide-ink/10 rounded-lg border border-ink/10">
          {entries.map((document) => (
            <li
              key={document.id}
              aria-label={document.filename}
              className="flex flex-wrap items-center justify-between gap-3 p-3"
            >
              <div className="min-w-0">
                <p className="font-semibold text-ink">{document.document_type}</p>
                <p className="text-sm break-all text-graphite">{`${document.filename} · ${sizeInKb(document.size_bytes)} KB`}</p>
              </div>
              <div className="flex flex-wrap gap-2">
                <button type="button" className={formButtonClass} disabled={viewing} onClick={() => void viewDocument(document)}>
                  View
                </button>
                <button type="button" className={formButtonClass} disabled={downloading} onClick={() => void download(document)}>
                  Download
                </button>
                <button
                  type="button"
                  className={formButtonClass}
                  aria-haspopup="dialog"
                  onClick={() => {
                    remove.clearError();
                    setRemoving(document);
                  }}
                >
                  Delete
                </button>
              </div>
            </li>
          ))}
        </ul>
      ) : null}
      {pager.shown ? (
        <nav aria-label="Paperwork pages" className="flex gap-2">
          <button
            type="button"
            className={formButtonClass + DISABLED}
            disabled={pager.previousDisabled}
            onClick={() => setPage(page - 1)}
          >
            Previous
          </button>
          <button
            type="button"
            className={formButtonClass + DISABLED}
            disabled={pager.nextDisabled}
            onClick={() => setPage(page + 1)}
          >
            Next
          </button>
        </nav>
      ) : null}
      {actionError && !preview ? <ErrorNotice>{actionError}</ErrorNotice> : null}
      {uploading ? <UploadPaperworkDialog userId={userId} onUploaded={finishUpload} onClose={() => setUploading(false)} /> : null}
      {removing ? (
        <ConfirmDialog
          title="Delete Paperwork?"
          question={`Remove ${removing.filename} from ${fullName}’s paperwork?`}
          confirmLabel="Delete"
          cancelLabel="Cancel"
          danger
          busy={remove.isPending}
          error={remove.error}
          onConfirm={confirmDelete}
          onCancel={() => setRemoving(null)}
        />
      ) : null}
      {preview ? (
        <PaperworkPreviewDialog
          preview={preview}
          downloading={downloading}
          error={actionError}
          onDownload={() => void download(preview.document)}
          onClose={() => {
            setActionError(null);
            close();
          }}
        />
      ) : null}
    </section>
  );
}
