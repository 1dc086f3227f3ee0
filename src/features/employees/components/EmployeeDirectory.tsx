import { useMemo, useState } from "react";
import { Link } from "react-router";
import type { WindowedSelectSection } from "@/components/WindowedSelect";
import { ErrorNotice, Field, WindowedSelectField, formPanelClass, formSelectClass } from "@/components/form";
import { useBusinesses } from "@/records/businesses";
import { useWorkspaceUsers } from "@/records/workspaceUsers";
import { roleLabel } from "@/lib/permissions";
import { businessInEffect, selectedEmployee } from "../lib/employeeSelection";
import { EmployeeCard } from "./EmployeeCard";

/** The "Employee" and "Business" choices and the chosen user's card. */
export function EmployeeDirectory({ viewerIsOwner }: { viewerIsOwner: boolean }) {
  const users = useWorkspaceUsers();
  const businesses = useBusinesses();
  const [chosenUserId, setChosenUserId] = useState("");
  const [chosenBusinessId, setChosenBusinessId] = useState<number | null>(null);

  const list = users.data ?? [];
  const selected = selectedEmployee(list, chosenUserId);
  const businessId = businessInEffect(businesses.data, chosenBusinessId);
  // A workspace can have thousands of users: the choice draws only the options in view.
  const hasSelection = selected !== null;
  const employeeSections = useMemo<WindowedSelectSection[]>(() => {
    const options = (users.data ?? []).map((user) => ({
      value: String(user.id),
      label: `${user.full_name} — ${roleLabel(user)}${user.is_active ? "" : " (Access removed)"}`,
    }));
    // With nobody selected the choice shows blank, as before anyone is picked.
    return [{ key: "employees", label: null, options: hasSelection ? options : [{ value: "", label: "" }, ...options] }];
  }, [users.data, hasSelection]);

  return (
    <div className="space-y-6">
      <section aria-label="Choose an employee" className={formPanelClass}>
        {users.isError || businesses.isError ? (
          <ErrorNotice>Unable to load employee information. Please refresh.</ErrorNotice>
        ) : null}
        {users.isSuccess && list.length === 0 ? <p className="text-sm text-graphite">No employees yet.</p> : null}
        <div className="grid gap-4 sm:grid-cols-2">
          <WindowedSelectField
            label="Employee"
            value={selected === null ? "" : String(selected.id)}
            sections={employeeSections}
            onChange={setChosenUserId}
          />
          <Field label="Business">
            <select
              className={formSelectClass}
              value={businessId === null ? "" : String(businessId)}
              onChange={(event) => setChosenBusinessId(Number(event.target.value))}
            >
              {businessId === null ? <option value="" /> : null}
              {(businesses.data?.businesses ?? []).map((business) => (
                <option key={business.id} value={business.id}>
                  {business.name}
                </option>
              ))}
            </select>
          </Field>
        </div>
        {viewerIsOwner ? (
          <Link to="/app/timesheets" className="inline-block text-sm font-semibold text-pine underline">
            Timesheet
          </Link>
        ) : null}
      </section>
      {selected ? <EmployeeCard key={selected.id} user={selected} viewerIsOwner={viewerIsOwner} businessId={businessId} /> : null}
    </div>
  );
}
