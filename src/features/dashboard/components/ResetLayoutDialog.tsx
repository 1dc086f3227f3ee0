import { Dialog } from "@/components/Dialog";
import { primaryButtonClass, secondaryButtonClass } from "@/components/form";

export function ResetLayoutDialog({ saving, onReset, onCancel }: { saving: boolean; onReset: () => void; onCancel: () => void }) {
  return (
    <Dialog title="Reset dashboard layout?" onClose={onCancel} closeOnBackdrop>
      <p className="text-sm text-graphite">
        This restores the default widget order and makes every widget visible. Your enabled and disabled modules will not change.
      </p>
      <div className="mt-5 flex justify-end gap-2">
        <button type="button" className={secondaryButtonClass} onClick={onCancel}>
          Cancel
        </button>
        <button
          type="button"
          className={`${primaryButtonClass} disabled:cursor-not-allowed disabled:opacity-50`}
          disabled={saving}
          onClick={onReset}
        >
          Reset Layout
        </button>
      </div>
    </Dialog>
  );
}
