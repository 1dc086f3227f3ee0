import { titleCase } from "@/components/UnsavedWork";
import type { AssignedRow } from "../lib/assignedRows";

export interface AssignedListProps {
  rows: readonly AssignedRow[];
  loading: boolean;
  failed: boolean;
  showAssignee: boolean;
  onOpen: (row: AssignedRow) => void;
}

/** The open-by-default "Assigned" disclosure: one button per assignment. */
export function AssignedList({ rows, loading, failed, showAssignee, onOpen }: AssignedListProps) {
  return (
    <details open className="rounded-xl border border-ink/10 bg-surface p-4">
      <summary className="cursor-pointer text-base font-semibold text-ink">Assigned</summary>
      <div className="mt-3 space-y-2">
        {failed ? (
          <p role="alert" className="text-sm">
            Unable to load reports.
          </p>
        ) : null}
        {loading ? (
          <p className="text-sm text-graphite">Loading reports…</p>
        ) : rows.length === 0 ? (
          <p className="text-sm text-graphite">No forms assigned yet.</p>
        ) : (
          <ul className="space-y-2">
            {rows.map((row) => (
              <li key={row.key}>
                <button type="button" className="w-full rounded-lg border border-ink/10 p-3 text-left hover:bg-ink/5" onClick={() => onOpen(row)}>
                  <span className="block font-medium break-words text-ink">
                    {titleCase(row.title)}
                    {showAssignee ? ` · ${titleCase(row.assignee)}` : ""}
                  </span>
                  <span className="block text-sm text-graphite">{row.projectName}</span>
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
    </details>
  );
}
