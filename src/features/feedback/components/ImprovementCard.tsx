import { useState } from "react";
import { Archive, Pencil } from "lucide-react";
import { primaryButtonClass, secondaryButtonClass, BusyButton } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import type { Improvement, ImprovementChanges } from "../api/feedbackApi";
import { FEEDBACK_TYPES, IMPROVEMENT_MODULES, PRIORITIES, STATUSES, labelOf } from "../lib/improvementLabels";
import { ImprovementSelects } from "./ImprovementSelects";
import { DetailsArea, TitleInput } from "./ImprovementTextFields";

const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";
const chip = "rounded-full border px-2 py-0.5 text-xs font-semibold";
const plainChip = `${chip} border-ink/15 text-graphite`;
const iconButton = "rounded-md p-2 text-graphite hover:bg-linen" + DISABLED;

export interface ImprovementCardProps {
  improvement: Improvement;
  /** Selection mode shows the check box. */
  selecting: boolean;
  selected: boolean;
  onToggleSelected: () => void;
  editing: boolean;
  onEdit: () => void;
  onCancelEdit: () => void;
  onSave: (changes: Required<ImprovementChanges>) => void;
  /** The active view offers archiving; an archived improvement offers restore and delete. */
  archivedView: boolean;
  onArchive: () => void;
  onRestore: () => void;
  onDelete: () => void;
  /** An edit, archive or restore is in flight. */
  busy: boolean;
}

export function ImprovementCard(props: ImprovementCardProps) {
  const { improvement, busy } = props;
  if (props.editing)
    return <ImprovementEditor improvement={improvement} busy={busy} onCancel={props.onCancelEdit} onSave={props.onSave} />;
  return (
    <article aria-label={improvement.title} className="space-y-2 rounded-xl border border-ink/10 bg-surface p-4">
      <div className="flex flex-wrap items-start gap-2">
        {props.selecting && (
          <input
            type="checkbox"
            aria-label={`Select ${improvement.title}`}
            checked={props.selected}
            onChange={props.onToggleSelected}
            className="mt-1"
          />
        )}
        <div className="flex flex-1 flex-wrap gap-1">
          <span className={plainChip}>{labelOf(FEEDBACK_TYPES, improvement.feedback_type)}</span>
          <span className={improvement.priority === "high" ? `${chip} border-red-200 bg-red-50 text-red-700` : plainChip}>
            {labelOf(PRIORITIES, improvement.priority)}
          </span>
          <span className={plainChip}>{labelOf(IMPROVEMENT_MODULES, improvement.related_module)}</span>
          <span className={improvement.status === "complete" ? `${chip} border-pine/30 bg-pine/10 text-pine` : plainChip}>
            {labelOf(STATUSES, improvement.status)}
          </span>
        </div>
        <div className="flex flex-wrap gap-1">
          <button type="button" aria-label="Edit feedback" title="Edit feedback" className={iconButton} onClick={props.onEdit}>
            <Pencil aria-hidden="true" className="h-4 w-4" />
          </button>
          {!props.archivedView && (
            <button
              type="button"
              aria-label="Archive feedback"
              title="Archive feedback"
              className={iconButton}
              onClick={props.onArchive}
            >
              <Archive aria-hidden="true" className="h-4 w-4" />
            </button>
          )}
          {improvement.archived_at && (
            <>
              <button type="button" className={secondaryButtonClass + DISABLED} disabled={busy} onClick={props.onRestore}>
                Restore
              </button>
              <button type="button" className={secondaryButtonClass + DISABLED} disabled={busy} onClick={props.onDelete}>
                Delete
              </button>
            </>
          )}
        </div>
      </div>
      <h3 className="font-semibold break-words text-ink">{improvement.title}</h3>
      {improvement.description && (
        <p className="text-sm break-words whitespace-pre-line text-graphite">{improvement.description}</p>
      )}
      {improvement.completed_at && (
        <p className="text-xs text-graphite">Completed {new Date(improvement.completed_at).toLocaleDateString()}</p>
      )}
    </article>
  );
}

function ImprovementEditor({
  improvement,
  busy,
  onCancel,
  onSave,
}: {
  improvement: Improvement;
  busy: boolean;
  onCancel: () => void;
  onSave: (changes: Required<ImprovementChanges>) => void;
}) {
  const [draft, setDraft] = useState({
    title: improvement.title,
    description: improvement.description ?? "",
    feedback_type: improvement.feedback_type,
    priority: improvement.priority,
    related_module: improvement.related_module,
    status: improvement.status,
  });
  const save = () =>
    onSave({
      title: draft.title.trim(),
      description: draft.description.trim() || null,
      feedback_type: draft.feedback_type,
      priority: draft.priority,
      related_module: draft.related_module,
      status: draft.status,
    });
  return (
    <article aria-label={`Editing ${improvement.title}`} className="space-y-3 rounded-xl border border-pine/30 bg-surface p-4">
      <TitleInput value={draft.title} onChange={(title) => setDraft({ ...draft, title })} />
      <DetailsArea value={draft.description} onChange={(description) => setDraft({ ...draft, description })} />
      <div className="grid gap-3 sm:grid-cols-4">
        <ImprovementSelects value={draft} onChange={setDraft} />
      </div>
      <div className="flex justify-end gap-2">
        <button type="button" aria-label="Cancel edit" className={secondaryButtonClass} onClick={onCancel}>
          Cancel
        </button>
        <BusyButton
          busy={busy}
          type="button"
          aria-label="Save feedback"
          className={primaryButtonClass + DISABLED}
          disabled={busy || isBlankText(draft.title)}
          onClick={save}
        >
          Save
        </BusyButton>
      </div>
    </article>
  );
}
