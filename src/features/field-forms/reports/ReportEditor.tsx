import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { useConfirmation } from "@/components/ConfirmDialog";
import { titleCase, UnsavedWorkGuard } from "@/components/UnsavedWork";
import { formInputClass, primaryButtonClass, secondaryButtonClass, BusyButton } from "@/components/form";
import { DEFAULT_BUSINESS_TIMEZONE } from "@/lib/businessTimezone";
import { useResourceWrite } from "@/records/resourceWrite";
import { fieldFormWrites } from "../api/fieldFormWrites";
import { projectPhotosQueryOptions, type FieldReport, type ReportAnswer } from "../api/fieldFormsApi";
import { formatInstant, reportZone } from "../lib/instants";
import { hasUnsavedAnswers, isReportLocked, type Answers } from "../lib/reportAnswers";
import { AnswerControl } from "./AnswerControl";
import { ProjectPhotos } from "./ProjectPhotos";
import { PhotoPickers } from "./PhotoPickers";
import { usePhotoAttachment } from "./usePhotoAttachment";

export interface ReportEditorProps {
  report: FieldReport;
  onSaved?: (report: FieldReport) => void;
  readOnly?: boolean;
  businessTimeZone?: string;
}

export const SUBMIT_QUESTION = "Submit this report? Submitted reports cannot be edited.";
const ENTRIES_KEPT = "Your entries are still here. Retry before leaving.";
const PHOTO_REQUIRED = "Add at least one photo before submitting.";
const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";

/** One field report: its answers, photos, draft saving and submission; read-only once submitted. */
export function ReportEditor({
  report,
  onSaved,
  readOnly = false,
  businessTimeZone = DEFAULT_BUSINESS_TIMEZONE,
}: ReportEditorProps) {
  const { confirm, confirmation } = useConfirmation();
  const locked = isReportLocked(report, readOnly);
  const [draft, setDraft] = useState<Answers>(() => ({ ...report.answers }));
  const [saved, setSaved] = useState<Answers>(() => ({ ...report.answers }));
  // A submission refused before any request: no photo yet.
  const [photoRequired, setPhotoRequired] = useState(false);
  const [status, setStatus] = useState("");
  const save = useResourceWrite(fieldFormWrites.saveReport, {
    onSuccess: (answer, { body }) => {
      setDraft({ ...answer.answers });
      setSaved({ ...answer.answers });
      onSaved?.(answer);
      setStatus(body.submit ? "Report submitted." : "Draft saved.");
    },
  });
  const photo = usePhotoAttachment(report, locked, {
    saving: save.isPending,
    onStart: () => {
      save.clearError();
      setPhotoRequired(false);
      setStatus("");
    },
    onAttached: () => setStatus("Photo attached to this report."),
  });
  const busy = save.isPending || photo.attaching;
  // Which save runs, so that its button reads as working.
  const submitting = save.pendingInputs.some((input) => input.body.submit);
  const firstPhotos = useQuery({ ...projectPhotosQueryOptions(report.project_id, report.id, 0), enabled: !locked });
  const hasPhoto = !locked && (firstPhotos.data?.length ?? 0) > 0;
  const unsaved = !locked && hasUnsavedAnswers(draft, saved);
  const error = photoRequired ? PHOTO_REQUIRED : save.error ? `${save.error} ${ENTRIES_KEPT}` : photo.error;

  async function saveAnswers(submit: boolean) {
    if (busy || locked) return;
    if (submit && !(await confirm(SUBMIT_QUESTION, { title: "Submit Report", confirmLabel: "Submit Report" }))) return;
    photo.clearError();
    setPhotoRequired(submit && !hasPhoto);
    if (submit && !hasPhoto) return;
    setStatus("");
    void save.run({ reportId: report.id, body: { version: report.version, answers: draft, submit } });
  }

  function discardPhoto() {
    photo.discard();
    save.clearError();
    setPhotoRequired(false);
  }

  const setAnswer = (fieldId: string, value: ReportAnswer) => setDraft((current) => ({ ...current, [fieldId]: value }));
  const zone = reportZone(report.definition.business_timezone, businessTimeZone);

  return (
    <article className="space-y-5">
      <UnsavedWorkGuard dirty={unsaved || photo.pending !== null || busy} />
      {confirmation}
      <h2 className="text-xl font-semibold break-words text-ink">{titleCase(report.definition.title)}</h2>
      <div className="space-y-4">
        {report.definition.fields.map((field) => (
          <AnswerControl
            key={field.id}
            field={field}
            answer={draft[field.id]}
            disabled={busy || locked}
            onChange={(value) => setAnswer(field.id, value)}
          />
        ))}
      </div>
      {locked ? null : (
        <section aria-label="Add Photos" className="space-y-3">
          <h3 className="text-base font-semibold text-ink">Project Photos</h3>
          <p className="text-sm text-graphite">
            Take a photo or choose one from your device. Photos attach automatically. One photo required; 3 or more preferred.
          </p>
          <PhotoPickers disabled={busy} onPick={photo.pick} />
          <details>
            <summary className="cursor-pointer text-sm font-medium text-ink">Photo Details</summary>
            <div className="mt-2 space-y-1">
              <label htmlFor={`report-${report.id}-caption`} className="block text-sm font-medium text-ink">
                Photo Caption (Optional)
              </label>
              <input
                id={`report-${report.id}-caption`}
                className={formInputClass}
                maxLength={500}
                value={photo.caption}
                disabled={busy}
                onChange={(event) => photo.setCaption(event.target.value)}
              />
              <p className="text-sm text-graphite">Add a caption before taking or choosing a photo.</p>
            </div>
          </details>
          {photo.pending && !busy ? (
            <div className="flex flex-wrap items-center gap-2">
              <p className="text-sm break-all text-ink">Photo not attached: {photo.pending.file.name}</p>
              <button type="button" className={secondaryButtonClass} onClick={photo.retry}>
                Retry Photo
              </button>
              <button type="button" className={secondaryButtonClass} onClick={discardPhoto}>
                Discard Photo
              </button>
            </div>
          ) : null}
        </section>
      )}
      <ProjectPhotos projectId={report.project_id} reportId={report.id} timeZone={zone} />
      <div className="space-y-2 text-sm">
        {unsaved ? <p className="text-ink">Unsaved entries. Save your draft before leaving this report.</p> : null}
        {busy ? <p className="text-graphite">{photo.pending ? "Attaching photo…" : "Saving…"}</p> : null}
        {error ? (
          <p role="alert" className="text-red-700">
            {error}
          </p>
        ) : null}
        {status ? <p role="status">{status}</p> : null}
        {report.submitted_at ? (
          <p className="text-graphite">
            Submitted By {report.submitter_name || "Unknown"} · {formatInstant(report.submitted_at, zone)}
          </p>
        ) : null}
      </div>
      {locked ? null : (
        <footer className="space-y-3">
          <p className="text-sm text-graphite">
            Please double-check your report before submitting. You won’t be able to edit it after submission.
          </p>
          <div className="flex flex-wrap gap-2">
            <BusyButton
              busy={save.isPending && !submitting}
              type="button"
              className={secondaryButtonClass + DISABLED}
              disabled={busy}
              onClick={() => void saveAnswers(false)}
            >
              Save Draft
            </BusyButton>
            <BusyButton
              busy={submitting}
              busyLabel="Submitting…"
              type="button"
              className={primaryButtonClass + DISABLED}
              disabled={busy || photo.pending !== null || !hasPhoto}
              onClick={() => void saveAnswers(true)}
            >
              Submit Report
            </BusyButton>
          </div>
        </footer>
      )}
    </article>
  );
}
