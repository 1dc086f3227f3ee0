import { useState } from "react";
import { ConfirmDialog } from "@/components/ConfirmDialog";
import { ErrorNotice, formButtonClass } from "@/components/form";
import { deleteWorkspaceUser, setUserActive, workspaceUserKeys, type WorkspaceUser } from "@/records/workspaceUsers";
import { roleLabel } from "@/lib/permissions";
import { useInvalidate } from "../hooks/useInvalidate";
import type { EmployeeCardView } from "../lib/employeeCard";
import { errorText } from "../lib/errorText";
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
  const [changingAccess, setChangingAccess] = useState(false);
  const [accessError, setAccessError] = useState<string | null>(null);
  const [confirmingDelete, setConfirmingDelete] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const [deleteError, setDeleteError] = useState<string | null>(null);
  const invalidate = useInvalidate();

  async function toggleAccess() {
    setChangingAccess(true);
    setAccessError(null);
    try {
      await setUserActive(user.id, !user.is_active);
      await invalidate([workspaceUserKeys.all]);
    } catch (failure) {
      setAccessError(errorText(failure));
    } finally {
      setChangingAccess(false);
    }
  }

  async function deleteUser() {
    setDeleting(true);
    setDeleteError(null);
    try {
      await deleteWorkspaceUser(user.id);
    } catch (failure) {
      setDeleteError(errorText(failure));
      setDeleting(false);
      return;
    }
    // The list loses the user; the page falls back to another selection.
    setDeleting(false);
    setConfirmingDelete(false);
    void invalidate([workspaceUserKeys.all]);
  }

  return (
    <section aria-label="Employee access" className="space-y-4">
      <p className="text-sm text-graphite">Role: {roleLabel(user)}</p>
      {accessError ? <ErrorNotice>{accessError}</ErrorNotice> : null}
      {view.accessButton !== "hidden" || view.deleteEmployee ? (
        <div className="flex flex-wrap gap-2">
          {view.accessButton !== "hidden" ? (
            <button
              type="button"
              className={formButtonClass + DISABLED}
              disabled={view.accessButton === "disabled" || changingAccess}
              onClick={() => void toggleAccess()}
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
                setDeleteError(null);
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
          error={deleteError}
          onConfirm={() => void deleteUser()}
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
