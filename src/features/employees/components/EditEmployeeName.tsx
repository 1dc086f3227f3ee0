import { useState, type FormEvent } from "react";
import { Dialog } from "@/components/Dialog";
import { ErrorNotice, Field, formInputClass, primaryButtonClass, secondaryButtonClass, BusyButton } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { useResourceWrite } from "@/records/resourceWrite";
import type { WorkspaceUser } from "@/records/workspaceUsers";
import { employeeWrites } from "../api/employeeWrites";

const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";

/** The "Edit Name" dialog, open while rendered. */
export function EditEmployeeName({ user, onClose }: { user: WorkspaceUser; onClose: () => void }) {
  const [name, setName] = useState(user.full_name);
  const rename = useResourceWrite(employeeWrites.rename, { onSuccess: onClose });
  const saving = rename.isPending;
  const error = rename.error;

  function save(event: FormEvent) {
    event.preventDefault();
    if (saving || isBlankText(name)) return;
    void rename.run({ userId: user.id, name });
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
