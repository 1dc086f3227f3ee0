import { memo, useId } from "react";
import { Trash2 } from "lucide-react";
import { formSelectClass } from "@/components/form";
import type { ConsoleImprovement, ImprovementStatus } from "@/features/console/api/consoleRecords";
import { IMPROVEMENT_STATUSES, STATUS_CHOICE_LABELS } from "../lib/improvementFilter";
import { dangerOutlineButtonClass } from "@/features/console/components/consoleStyles";

export interface ImprovementCardProps {
  improvement: ConsoleImprovement;
  statusDisabled: boolean;
  onStatusChange: (improvement: ConsoleImprovement, status: ImprovementStatus) => void;
  onDelete: (improvement: ConsoleImprovement) => void;
}

/** One suggestion: its customer and submitter, its status choice and its removal. */
export const ImprovementCard = memo(function ImprovementCard({
  improvement,
  statusDisabled,
  onStatusChange,
  onDelete,
}: ImprovementCardProps) {
  const headingId = useId();
  return (
    <article aria-labelledby={headingId} className="rounded-xl border border-ink/10 bg-surface p-5 shadow-sm">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div className="min-w-0 flex-1">
          <h3 id={headingId} className="font-bold break-words text-ink">
            {improvement.title}
          </h3>
          <p className="mt-1 text-sm break-words text-graphite">
            {improvement.customer_name} · {improvement.submitter_email}
          </p>
        </div>
        <div className="flex shrink-0 items-center gap-2">
          {/* Shows the status the service last sent: a change shows once the list was read again. */}
          <select
            aria-label={`Status for ${improvement.title}`}
            className={`${formSelectClass} w-auto`}
            value={improvement.status}
            disabled={statusDisabled}
            onChange={(event) => onStatusChange(improvement, event.target.value as ImprovementStatus)}
          >
            {IMPROVEMENT_STATUSES.map((status) => (
              <option key={status} value={status}>
                {STATUS_CHOICE_LABELS[status]}
              </option>
            ))}
          </select>
          <button type="button" className={dangerOutlineButtonClass} onClick={() => onDelete(improvement)}>
            <Trash2 aria-hidden="true" className="h-4 w-4" />
            Delete
          </button>
        </div>
      </div>
      {improvement.description && (
        // Plain text: line breaks kept, long words wrapped, nothing read as markup.
        <p className="mt-3 text-sm whitespace-pre-wrap text-ink [overflow-wrap:anywhere]">{improvement.description}</p>
      )}
      <p className="mt-3 text-xs tracking-wider text-graphite uppercase">
        {improvement.feedback_type} · {improvement.priority} · {improvement.related_module}
      </p>
    </article>
  );
});
