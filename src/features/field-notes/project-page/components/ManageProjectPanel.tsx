import { Archive, Trash2 } from "lucide-react";
import type { Project } from "@/records/projects";
import type { ProjectActionKind } from "../lib/projectLifecycle";
import { BusyButton } from "@/components/form";

export interface ManageProjectPanelProps {
  project: Project;
  archivedMode: boolean;
  isSavingTemplate: boolean;
  runningAction: ProjectActionKind | null;
  onSaveAsTemplate: () => void;
  onAction: (kind: ProjectActionKind) => void;
}

export function ManageProjectPanel({
  archivedMode,
  isSavingTemplate,
  runningAction,
  onSaveAsTemplate,
  onAction,
}: ManageProjectPanelProps) {
  const deleting = runningAction === "delete";
  return (
    <div data-page-toolbar="" className="flex flex-wrap gap-2">
      <BusyButton busy={isSavingTemplate} type="button" disabled={isSavingTemplate} onClick={onSaveAsTemplate}>
        Save as Template
      </BusyButton>
      {archivedMode ? (
        <button type="button" disabled={runningAction === "restore" || deleting} onClick={() => onAction("restore")}>
          Restore
        </button>
      ) : (
        <button type="button" title="Archive project" disabled={runningAction === "archive"} onClick={() => onAction("archive")}>
          <Archive aria-hidden="true" className="h-4 w-4" />
          Archive
        </button>
      )}
      <button type="button" disabled={deleting} onClick={() => onAction("delete")}>
        <Trash2 aria-hidden="true" className="h-4 w-4" />
        Permanently Delete
      </button>
    </div>
  );
}
