/** Administrators' view of any employee's week in one business, with punch corrections. */
import { useMemo, useState } from "react";
import { useQuery } from "@tanstack/react-query";
import type { WindowedSelectSection } from "@/components/WindowedSelect";
import { WindowedSelectField } from "@/components/form";
import { type TimeEntry, timekeepingQueries } from "@/records/timekeeping";
import { useWorkspaceUsers } from "@/records/workspaceUsers";
import { selectedUser } from "../lib/timesheetView";
import { PunchCorrectionForm } from "./PunchCorrectionForm";
import { WeeklyTimesheet } from "./WeeklyTimesheet";

export function DailyTimesheets({ businessId, timezone }: { businessId: number; timezone: string }) {
  const users = useWorkspaceUsers();
  const entries = useQuery(timekeepingQueries.company(businessId));
  const [chosenId, setChosenId] = useState("");
  const [correcting, setCorrecting] = useState<TimeEntry | null>(null);
  const list = users.data ?? [];
  const user = selectedUser(list, chosenId);
  const shown = user
    ? (entries.data ?? []).filter((entry) => user.tenant_user_id !== null && entry.user_id === user.tenant_user_id)
    : [];
  // A workspace can have thousands of users: the choice draws only the options in view.
  const employeeSections = useMemo<WindowedSelectSection[]>(
    () => [
      {
        key: "employees",
        label: null,
        options: (users.data ?? []).map((entry) => ({
          value: entry.id,
          label: `${entry.full_name} · ${entry.email}${entry.is_active ? "" : " (Access removed)"}`,
        })),
      },
    ],
    [users.data],
  );

  return (
    <div className="space-y-4">
      <WindowedSelectField
        label="Employee"
        className="max-w-md"
        value={user?.id ?? ""}
        sections={employeeSections}
        onChange={(id) => {
          setChosenId(id);
          setCorrecting(null);
        }}
      />
      {(users.isError || entries.isError) && (
        <p role="alert" className="text-sm text-red-700">
          Unable to load daily timesheets. Please refresh.
        </p>
      )}
      {users.isPending ? (
        <p>Loading employees…</p>
      ) : user ? (
        <WeeklyTimesheet
          key={`${user.id}|${businessId}`}
          title="Daily Timesheet"
          entries={shown}
          timezone={timezone}
          loading={entries.isPending}
          onCorrect={setCorrecting}
        />
      ) : (
        <p>No employees yet.</p>
      )}
      {correcting && (
        <PunchCorrectionForm
          key={`${correcting.id}|${correcting.version}`}
          entry={correcting}
          onDone={() => setCorrecting(null)}
        />
      )}
    </div>
  );
}
