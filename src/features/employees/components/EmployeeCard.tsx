import { useState } from "react";
import { formButtonClass } from "@/components/form";
import type { WorkspaceUser } from "@/records/workspaceUsers";
import { roleLabel } from "@/lib/permissions";
import { employeeCardView } from "../lib/employeeCard";
import { EditEmployeeName } from "./EditEmployeeName";
import { EditEmployeeRole } from "./EditEmployeeRole";
import { EmployeeAccessPanel } from "./EmployeeAccessPanel";
import { EmployeeRecord } from "./EmployeeRecord";

interface EmployeeCardProps {
  user: WorkspaceUser;
  viewerIsOwner: boolean;
  businessId: number | null;
}

/** The selected user's card: who they are and what the viewer may change. */
export function EmployeeCard({ user, viewerIsOwner, businessId }: EmployeeCardProps) {
  const [dialog, setDialog] = useState<"name" | "role" | null>(null);
  const view = employeeCardView(viewerIsOwner, user, businessId);

  return (
    <article aria-label={`Employee ${user.full_name}`} className="space-y-6 rounded-xl border border-ink/10 bg-surface p-5">
      <header className="space-y-2">
        <div className="flex flex-wrap items-center gap-3">
          <h2 className="text-xl font-semibold break-words text-ink">{user.full_name}</h2>
          <span className="rounded-full bg-linen px-3 py-1 text-xs font-semibold text-graphite">{roleLabel(user)}</span>
        </div>
        <p className="text-sm break-all text-graphite">{user.email}</p>
        {view.editName || view.editRole ? (
          <div className="flex flex-wrap gap-2 pt-2">
            {view.editName ? (
              <button type="button" className={formButtonClass} aria-haspopup="dialog" onClick={() => setDialog("name")}>
                Edit Name
              </button>
            ) : null}
            {view.editRole ? (
              <button type="button" className={formButtonClass} aria-haspopup="dialog" onClick={() => setDialog("role")}>
                Edit Role
              </button>
            ) : null}
          </div>
        ) : null}
      </header>
      {dialog === "name" ? <EditEmployeeName user={user} onClose={() => setDialog(null)} /> : null}
      {dialog === "role" ? <EditEmployeeRole user={user} onClose={() => setDialog(null)} /> : null}
      {view.record ? <EmployeeRecord key={user.id} userId={user.id} email={user.email} fullName={user.full_name} /> : null}
      <EmployeeAccessPanel user={user} view={view} businessId={businessId} />
    </article>
  );
}
