import { useState } from "react";
import { ConfirmDialog } from "@/components/ConfirmDialog";
import { ErrorNotice, formButtonClass } from "@/components/form";
import { useResourceWrite } from "@/records/resourceWrite";
import type { WorkspaceUser } from "@/records/workspaceUsers";
import { roleLabel } from "@/lib/permissions";
import { employeeWrites } from "../api/employeeWrites";
import type { EmployeeCardView } from "../lib/employeeCard";
import { AuthorizedProjects } from "./AuthorizedProjects";
import { PermissionsSection } from "./PermissionsSection";

const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";

interface EmployeeAccessPanelProps {
  user: WorkspaceUser;
  view: EmployeeCardView;
  businessId: number | null;
}

/** The user's role, access and deletion, authorized projects and permissions. */
export function EmployeeAccessPanel({ user, view, businessId }: EmployeeAccessPanelProps) {
  const [confirmingDelete, setConfirmingDelete] = useState(false);
  const access = useResourceWrite(employeeWrites.setActive);
  // The list loses the user; the page falls back to another selection.
  const remove = useResourceWrite(employeeWrites.remove, { onSuccess: () => setConfirmingDelete(false) });
  const changingAccess = access.isPending;
  const deleting = remove.isPending;

  return (
    <section aria-label="Employee access" className="space-y-4">
      <p className="text-sm text-graphite">Role: {roleLabel(user)}</p>
      {access.error ? <ErrorNotice>{access.error}</ErrorNotice> : null}
      {view.accessButton !== "hidden" || view.deleteEmployee ? (
        <div className="flex flex-wrap gap-2">
          {view.accessButton !== "hidden" ? (
            <button
              type="button"
              className={formButtonClass + DISABLED}
              disabled={view.accessButton === "disabled" || changingAccess}
              onClick={() => void access.run({ userId: user.id, active: !user.is_active })}
            >
              {user.is_active ? "Remove Access" : "Restore Access"}
            </button>
          ) : null}
          {view.deleteEmployee ? (
            <button
              type="button"
              className={formButtonClass + " text-red-700" + DISABLED}
              disabled={changingAccess || deleting}
              aria-haspopup="dialog"
              onClick={() => {
                remove.clearError();
                setConfirmingDelete(true);
              }}
            >
              Delete Employee
            </button>
          ) : null}
        </div>
      ) : null}
      {confirmingDelete ? (
        <ConfirmDialog
          title="Are You Sure?"
          question={
            <>
              Delete <strong>{user.full_name}</strong>? Their access will be removed. Their timesheets, reports, and history will
              be kept.
            </>
          }
          confirmLabel="Delete Employee"
          danger
          busy={deleting}
          error={remove.error}
          onConfirm={() => void remove.run(user.id)}
          onCancel={() => setConfirmingDelete(false)}
        />
      ) : null}
      {view.authorizedProjects ? <AuthorizedProjects userId={user.id} isActive={user.is_active} /> : null}
      <details className="rounded-xl border border-ink/10 p-4">
        <summary className="cursor-pointer font-semibold text-ink">Permissions</summary>
        <div className="mt-4">
          <PermissionsSection user={user} view={view.permissions} businessId={businessId} />
        </div>
      </details>
    </section>
  );
}
