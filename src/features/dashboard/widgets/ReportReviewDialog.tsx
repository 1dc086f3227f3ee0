import { Dialog } from "@/components/Dialog";
import { primaryButtonClass, secondaryButtonClass } from "@/components/form";
import { ReportEditor } from "@/features/field-forms/ReportEditor";
import { useResourceWrite } from "@/records/resourceWrite";
import { dashboardWrites } from "../api/dashboardWrites";
import { useOverviewReport } from "../api/overviewApi";

const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";
const ignore = () => {};

export interface ReportReviewDialogProps {
  reportId: number;
  onClose: () => void;
}

/** A submitted report shown read-only, to mark reviewed; closes once the reports list was read again. */
export function ReportReviewDialog({ reportId, onClose }: ReportReviewDialogProps) {
  const report = useOverviewReport(reportId);
  const review = useResourceWrite(dashboardWrites.markReviewed);
  const saving = review.isPending;
  const close = () => {
    if (!saving) onClose();
  };
  const markReviewed = async () => {
    if (!report.data || saving) return;
    // The dialog closes once the reports list was read again.
    if ((await review.run({ reportId, version: report.data.version })).ok) onClose();
  };

  return (
    <Dialog title="Review Report" wide busy={saving} onClose={close}>
      <div aria-busy={saving} className="space-y-4">
        {report.isError ? (
          <p role="alert" className="text-sm text-red-700">
            This report could not load. Close and try again.
          </p>
        ) : !report.data ? (
          <p role="status" className="text-sm text-graphite">
            Loading report…
          </p>
        ) : (
          <>
            <ReportEditor
              report={report.data}
              readOnly
              businessTimeZone={report.data.definition?.business_timezone ?? undefined}
              onSaved={ignore}
            />
            <p className="text-sm text-graphite">
              Marking reviewed clears this report from your Overview. It stays saved in Forms.
            </p>
          </>
        )}
        {review.error && (
          <p role="alert" className="text-sm text-red-700">
            {review.error}
          </p>
        )}
        <div className="flex justify-end gap-2">
          <button type="button" className={secondaryButtonClass + DISABLED} disabled={saving} onClick={close}>
            Close
          </button>
          <button
            type="button"
            className={primaryButtonClass + DISABLED}
            disabled={!report.data || saving}
            onClick={() => void markReviewed()}
          >
            {saving ? "Saving…" : "Mark Reviewed"}
          </button>
        </div>
      </div>
    </Dialog>
  );
}
