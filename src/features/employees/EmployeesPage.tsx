import { useState } from "react";
import { Navigate } from "react-router";
import { Plus } from "lucide-react";
import { PageFrame } from "@/components/PageFrame";
import { ErrorNotice } from "@/components/form";
import { useCurrentUser } from "@/lib/currentUser";
import { AddEmployeeDialog } from "./components/AddEmployeeDialog";
import { EmployeeDirectory } from "./components/EmployeeDirectory";

const CURRENT_USER_REFETCH_MS = 15_000;

/** The administrators' page of the workspace's users; the owner also adds and changes them. */
export function EmployeesPage() {
  const currentUser = useCurrentUser({ refetchInterval: CURRENT_USER_REFETCH_MS });
  const [adding, setAdding] = useState(false);
  const me = currentUser.data;

  if (!me) {
    return (
      <PageFrame title="Employees">
        {currentUser.isError ? (
          <ErrorNotice>Unable to load Employees. Please refresh.</ErrorNotice>
        ) : (
          <p role="status">Loading…</p>
        )}
      </PageFrame>
    );
  }
  if (me.role !== "admin") return <Navigate to="/app/time-clock" replace />;
  const owner = me.is_owner === true;

  return (
    <PageFrame
      title="Employees"
      actions={
        owner ? (
          <button type="button" aria-haspopup="dialog" onClick={() => setAdding(true)}>
            <Plus aria-hidden="true" className="h-4 w-4" />
            Add Employee
          </button>
        ) : null
      }
    >
      <EmployeeDirectory viewerIsOwner={owner} />
      {adding && owner ? <AddEmployeeDialog onClose={() => setAdding(false)} /> : null}
    </PageFrame>
  );
}
