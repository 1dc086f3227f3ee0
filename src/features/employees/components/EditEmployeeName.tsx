import { useState, type FormEvent } from "react";
import { Dialog } from "@/components/Dialog";
import { ErrorNotice, Field, formInputClass, primaryButtonClass, secondaryButtonClass, BusyButton } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { setUserName, type WorkspaceUser } from "@/records/workspaceUsers";
import { afterNameChange } from "../api/employeeKeys";
import { useInvalidate } from "../hooks/useInvalidate";
import { errorText } from "../lib/errorText";

const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";

/** The "Edit Name" dialog, open while rendered. */
export function EditEmployeeName({ user, onClose }: { user: WorkspaceUser; onClose: () => void }) {
  const [name, setName] = useState(user.full_name);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const invalidate = useInvalidate();

  async function save(event: FormEvent) {
    event.preventDefault();
    if (saving || isBlankText(name)) return;
    setSaving(true);
    setError(null);
    try {
      await setUserName(user.id, name);
    } catch (failure) {
      setError(errorText(failure));
      setSaving(false);
      return;
    }
    void invalidate(afterNameChange());
    onClose();
  }

  return (
    <Dialog title="Edit Employee Name" busy={saving} onClose={() => (saving ? undefined : onClose())}>
      <form onSubmit={save} className="space-y-4">
        {error ? <ErrorNotice>{error}</ErrorNotice> : null}
        <Field label="Employee Name">
          <input
            className={formInputClass}
            value={name}
            onChange={(event) => setName(event.target.value)}
            required
            maxLength={200}
            autoFocus
          />
        </Field>
        <div className="flex justify-end gap-2">
          <button type="button" className={secondaryButtonClass + DISABLED} disabled={saving} onClick={onClose}>
            Cancel
          </button>
          <BusyButton busy={saving} className={primaryButtonClass + DISABLED} disabled={saving || isBlankText(name)}>
            Save Name
          </BusyButton>
        </div>
      </form>
    </Dialog>
  );
}
