import { useRef, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useConfirmation } from "@/components/ConfirmDialog";
import { titleCase, UnsavedWorkGuard } from "@/components/UnsavedWork";
import { formInputClass, primaryButtonClass, secondaryButtonClass, BusyButton } from "@/components/form";
import { DEFAULT_BUSINESS_TIMEZONE } from "@/lib/businessTimezone";
import {
  invalidateReports,
  projectPhotosQueryOptions,
  saveReport,
  type FieldReport,
  type ReportAnswer,
} from "../api/fieldFormsApi";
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
const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";

function messageOf(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}

/** One field report: its answers, photos, draft saving and submission; read-only once submitted. */
export function ReportEditor({
  report,
  onSaved,
  readOnly = false,
  businessTimeZone = DEFAULT_BUSINESS_TIMEZONE,
}: ReportEditorProps) {
  const queryClient = useQueryClient();
  const { confirm, confirmation } = useConfirmation();
  const locked = isReportLocked(report, readOnly);
  const [draft, setDraft] = useState<Answers>(() => ({ ...report.answers }));
  const [saved, setSaved] = useState<Answers>(() => ({ ...report.answers }));
  const [busy, setBusyState] = useState(false);
  // Which save runs, so that its button reads as working (a photo being attached also makes the editor busy).
  const [saving, setSaving] = useState<"draft" | "submit" | null>(null);
  const busyRef = useRef(false);
  const attachingRef = useRef(false);
  const [error, setError] = useState("");
  const [status, setStatus] = useState("");
  const setBusy = (value: boolean) => {
    busyRef.current = value;
    setBusyState(value);
  };
  const photo = usePhotoAttachment(report, locked, { attaching: attachingRef, busy: busyRef, setBusy, setError, setStatus });
  const firstPhotos = useQuery({ ...projectPhotosQueryOptions(report.project_id, report.id, 0), enabled: !locked });
  const hasPhoto = !locked && (firstPhotos.data?.length ?? 0) > 0;
  const unsaved = !locked && hasUnsavedAnswers(draft, saved);

  async function save(submit: boolean) {
    if (busyRef.current || locked) return;
    if (submit && !(await confirm(SUBMIT_QUESTION, { title: "Submit Report", confirmLabel: "Submit Report" }))) return;
    if (submit && !hasPhoto) {
      setError("Add at least one photo before submitting.");
      return;
    }
    setBusy(true);
    setSaving(submit ? "submit" : "draft");
    setError("");
    setStatus("");
    try {
      const answer = await saveReport(report.id, { version: report.version, answers: draft, submit });
      setDraft({ ...answer.answers });
      setSaved({ ...answer.answers });
      onSaved?.(answer);
      setStatus(submit ? "Report submitted." : "Draft saved.");
      void invalidateReports(queryClient);
    } catch (failure) {
      setError(`${messageOf(failure, "Unable to save report.")} ${ENTRIES_KEPT}`);
    } finally {
      setBusy(false);
      setSaving(null);
    }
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
              <button type="button" className={secondaryButtonClass} onClick={photo.discard}>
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
              busy={saving === "draft"}
              type="button"
              className={secondaryButtonClass + DISABLED}
              disabled={busy}
              onClick={() => void save(false)}
            >
              Save Draft
            </BusyButton>
            <BusyButton
              busy={saving === "submit"}
              busyLabel="Submitting…"
              type="button"
              className={primaryButtonClass + DISABLED}
              disabled={busy || photo.pending !== null || !hasPhoto}
              onClick={() => void save(true)}
            >
              Submit Report
            </BusyButton>
          </div>
        </footer>
      )}
    </article>
  );
}
