import { useResourceWrite } from "@/records/resourceWrite";
import type { ConsoleImprovement } from "@/features/console/api/consoleRecords";
import { consoleWrites } from "@/features/console/api/consoleWrites";
import { ConsoleDialog } from "@/features/console/components/ConsoleDialog";
import {
  consoleDangerButtonClass,
  consoleSecondaryButtonClass,
  dangerBoxClass,
} from "@/features/console/components/consoleStyles";

export interface DeleteImprovementDialogProps {
  improvement: ConsoleImprovement;
  onClose: () => void;
  onDeleted: () => void;
}

/** Deletes one submission for good; it closes once the inbox and the customers' open counts were read again. */
export function DeleteImprovementDialog({ improvement, onClose, onDeleted }: DeleteImprovementDialogProps) {
  const deletion = useResourceWrite(consoleWrites.deleteConsoleImprovement);
  const running = deletion.isPending;
  const close = () => {
    if (!running) onClose();
  };
  const remove = async () => {
    // The run ends once both lists were read again: only then does the dialog close.
    if ((await deletion.run(improvement.id)).ok) onDeleted();
  };

  return (
    <ConsoleDialog
      title="Delete Improvement"
      eyebrow="Irreversible action"
      danger
      onClose={close}
      blocked={running}
      closeDisabled={running}
    >
      <p className="text-sm break-words text-ink">
        Permanently delete “<strong>{improvement.title}</strong>”? This removes only this Console submission and cannot be undone.
      </p>
      {deletion.error && (
        <p role="alert" className={`mt-4 ${dangerBoxClass}`}>
          {deletion.error}
        </p>
      )}
      <div className="mt-5 flex flex-wrap justify-end gap-2">
        <button type="button" className={consoleSecondaryButtonClass} onClick={close} disabled={running}>
          Cancel
        </button>
        <button type="button" className={consoleDangerButtonClass} onClick={() => void remove()} disabled={running}>
          {running ? "Deleting…" : `Delete “${improvement.title}”`}
        </button>
      </div>
    </ConsoleDialog>
  );
}
