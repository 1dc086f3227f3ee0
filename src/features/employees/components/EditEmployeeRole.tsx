import { useState, type FormEvent } from "react";
import { Dialog } from "@/components/Dialog";
import { ErrorNotice, Field, formSelectClass, primaryButtonClass, secondaryButtonClass, BusyButton } from "@/components/form";
import { errorText } from "@/lib/errorText";
import { useResourceWrite } from "@/records/resourceWrite";
import { useUserPermissions, type NewUserRole, type WorkspaceUser } from "@/records/workspaceUsers";
import { employeeWrites } from "../api/employeeWrites";
import { REQUEST_FAILED_MESSAGE } from "@/lib/api";
import { currentRole } from "../lib/permissionSwitches";

const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";
const ROLE_OPTIONS: ReadonlyArray<{ value: NewUserRole; label: string }> = [
  { value: "admin", label: "Admin" },
  { value: "foreman", label: "Foreman" },
  { value: "employee", label: "Employee" },
];

/** The "Edit Role" dialog, open while rendered; it starts from the role the service has stored. */
export function EditEmployeeRole({ user, onClose }: { user: WorkspaceUser; onClose: () => void }) {
  const stored = useUserPermissions(user.id);
  const [choice, setChoice] = useState<NewUserRole | null>(null);
  const changeRole = useResourceWrite(employeeWrites.changeRole, { onSuccess: onClose });
  const saving = changeRole.isPending;
  const error = changeRole.error;

  // A cached answer may be outdated: the role is read afresh before it can be saved.
  const loading = stored.isFetching;
  const current = stored.data && !stored.isError ? currentRole(stored.data) : null;
  const shown = choice ?? current;
  const unavailable = loading || stored.isError || current === null;

  function save(event: FormEvent) {
    event.preventDefault();
    if (saving || unavailable || shown === null) return;
    void changeRole.run({ userId: user.id, role: shown });
  }

  return (
    <Dialog title="Edit Role" busy={saving} onClose={() => (saving ? undefined : onClose())}>
      <form onSubmit={save} className="space-y-4">
        {stored.isError ? <ErrorNotice>{errorText(stored.error, REQUEST_FAILED_MESSAGE)}</ErrorNotice> : null}
        {error ? <ErrorNotice>{error}</ErrorNotice> : null}
        <p className="font-semibold text-ink">{user.full_name}</p>
        <Field label="Role">
          <select
            className={formSelectClass}
            value={shown ?? ""}
            disabled={unavailable || saving}
            onChange={(event) => setChoice(event.target.value as NewUserRole)}
          >
            {shown === null ? <option value="" /> : null}
            {ROLE_OPTIONS.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </select>
        </Field>
        <div className="flex justify-end gap-2">
          <button type="button" className={secondaryButtonClass + DISABLED} disabled={saving} onClick={onClose}>
            Cancel
          </button>
          <BusyButton busy={saving} className={primaryButtonClass + DISABLED} disabled={unavailable || saving}>
            Save Role
          </BusyButton>
        </div>
      </form>
    </Dialog>
  );
}
