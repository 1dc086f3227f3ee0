import { useConfirmation } from "@/components/ConfirmDialog";
import { formSelectClass, secondaryButtonClass } from "@/components/form";
import type { FieldReport } from "../api/fieldFormsApi";
import { ReportEditor } from "../reports/ReportEditor";

export const BACK_QUESTION = "Return to reports? Save any draft entries first.";
export const SWITCH_QUESTION = "Switch reports? Save any draft entries first.";

export interface OpenReportProps {
  report: FieldReport;
  /** The pending reports of the same assignment on the loaded page. */
  siblings: readonly FieldReport[];
  readOnly: boolean;
  businessTimeZone: string;
  onBack: () => void;
  onSwitch: (report: FieldReport) => void;
  onSaved: (report: FieldReport) => void;
}

const projectLabel = (report: FieldReport) => report.definition.project_name || `Project #${report.project_id}`;

/** A report opened from the Assigned list, with the way back and the choice among its due dates. */
export function OpenReport({ report, siblings, readOnly, businessTimeZone, onBack, onSwitch, onSaved }: OpenReportProps) {
  const { confirm, confirmation } = useConfirmation();
  const pending = report.status === "pending";
  return (
    <div className="space-y-4">
      {confirmation}
      <button
        type="button"
        className={secondaryButtonClass}
        onClick={async () => {
          if (await confirm(BACK_QUESTION, { title: "Back To Forms", confirmLabel: "Return" })) onBack();
        }}
      >
        Back To Forms
      </button>
      {pending && siblings.length > 1 ? (
        <label className="block space-y-1 text-sm font-medium text-ink">
          <span className="block">Required Form</span>
          <select
            className={formSelectClass}
            value={report.id}
            onChange={async (event) => {
              const next = siblings.find((entry) => entry.id === Number(event.target.value));
              if (next && (await confirm(SWITCH_QUESTION, { title: "Switch Reports", confirmLabel: "Switch" }))) onSwitch(next);
            }}
          >
            {siblings.map((entry) => (
              <option key={entry.id} value={entry.id}>
                {entry.due_date} · {projectLabel(entry)}
              </option>
            ))}
          </select>
        </label>
      ) : null}
      {pending ? (
        <p className="text-sm text-graphite">
          Project: {projectLabel(report)} · Report Date: {report.due_date}
        </p>
      ) : null}
      <ReportEditor key={report.id} report={report} readOnly={readOnly} businessTimeZone={businessTimeZone} onSaved={onSaved} />
    </div>
  );
}
