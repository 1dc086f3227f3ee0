import { Archive, RotateCcw, Trash2, type LucideIcon } from "lucide-react";
import { Dialog } from "@/components/Dialog";
import type { ProjectDeletionImpact } from "@/records/projects";
import { deletedRecordsText, preservedRecordsText } from "../lib/deletionImpactText";
import type { ProjectActionKind } from "../lib/projectLifecycle";
import type { ProjectAction } from "../lib/projectDialogs";
import { dangerButtonClass, primaryButtonClass, secondaryButtonClass } from "@/components/form";
import { FormAlert } from "@/features/field-notes/components/FormAlert";

interface ActionText {
  Icon: LucideIcon;
  iconClass: string;
  verb: string;
  text: string;
  confirm: string;
  confirmClass: string;
}

const ACTION_TEXT: Record<ProjectActionKind, ActionText> = {
  archive: {
    Icon: Archive,
    iconClass: "text-amber-600",
    verb: "Archive",
    text: "The Project leaves the active list, but its items, estimates, schedule, and history remain available under Archived. A business may temporarily have no active Projects.",
    confirm: "Archive Project",
    confirmClass: primaryButtonClass,
  },
  restore: {
    Icon: RotateCcw,
    iconClass: "text-icon-accent",
    verb: "Restore",
    text: "The Project returns to Active with its items, estimates, schedule, and history intact.",
    confirm: "Restore Project",
    confirmClass: primaryButtonClass,
  },
  delete: {
    Icon: Trash2,
    iconClass: "text-red-600",
    verb: "Permanently delete",
    text: "This cannot be undone. Project-owned items and sections will be deleted.",
    confirm: "Permanently Delete",
    confirmClass: dangerButtonClass,
  },
};

export interface ProjectActionDialogProps {
  action: ProjectAction;
  impact: ProjectDeletionImpact | null;
  isLoadingImpact: boolean;
  isSaving: boolean;
  error: string | null;
  onClose: () => void;
  onConfirm: () => void;
}

/** Confirms an archive, restore or permanent deletion; a deletion first shows what it removes. */
export function ProjectActionDialog({
  action,
  impact,
  isLoadingImpact,
  isSaving,
  error,
  onClose,
  onConfirm,
}: ProjectActionDialogProps) {
  const text = ACTION_TEXT[action.kind];
  const isDelete = action.kind === "delete";
  const blocked = isDelete && (isLoadingImpact || !impact || !impact.can_delete);
  return (
    <Dialog title={`${text.verb} ${action.project.name}?`} busy={isSaving} onClose={onClose}>
      <div role="alertdialog" aria-label={`${text.verb} ${action.project.name}?`} className="flex flex-col gap-4">
        <div className="flex items-start gap-3">
          <text.Icon aria-hidden="true" className={`h-6 w-6 shrink-0 ${text.iconClass}`} />
          <p className="text-sm text-ink">{text.text}</p>
        </div>
        {isDelete && isLoadingImpact && <p className="text-sm text-graphite">Checking linked records…</p>}
        {isDelete && impact && (
          <div className="flex flex-col gap-2 rounded-lg border border-ink/10 bg-linen/50 p-3 text-sm text-ink">
            <p>
              <strong>Deleted:</strong> {deletedRecordsText(impact)}
            </p>
            <p>
              <strong>Preserved:</strong>
              {preservedRecordsText(impact)}
            </p>
            <FormAlert message={impact.blocked_reason} />
          </div>
        )}
        <FormAlert message={error} />
        <div className="flex justify-end gap-2">
          <button type="button" className={secondaryButtonClass} onClick={onClose}>
            Cancel
          </button>
          <button
            type="button"
            disabled={isSaving || blocked}
            onClick={onConfirm}
            className={`${text.confirmClass} disabled:cursor-not-allowed disabled:opacity-60`}
          >
            {isSaving ? "Working…" : text.confirm}
          </button>
        </div>
      </div>
    </Dialog>
  );
}
