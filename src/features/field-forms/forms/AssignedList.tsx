import { useLayoutEffect, useRef, useState } from "react";
import { useWindowVirtualizer } from "@tanstack/react-virtual";
import { titleCase } from "@/components/UnsavedWork";
import type { AssignedRow } from "../lib/assignedRows";
import { useListKey } from "@/lib/listKeys";

// Height of a row with its gap before the browser measures it.
const ESTIMATED_ROW_HEIGHT = 76;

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
          <AssignedRows rows={rows} showAssignee={showAssignee} onOpen={onOpen} />
        )}
      </div>
    </details>
  );
}

/** The rows in view (a page holds up to 1000 assignments), each placed where the whole list would put it. */
function AssignedRows({ rows, showAssignee, onOpen }: Omit<AssignedListProps, "loading" | "failed">) {
  const listRef = useRef<HTMLUListElement>(null);
  const [scrollMargin, setScrollMargin] = useState(0);
  // Read when the rows change, not on every render: reading it forces a layout.
  useLayoutEffect(() => {
    const list = listRef.current;
    if (list) setScrollMargin(list.getBoundingClientRect().top + window.scrollY);
  }, [rows]);
  const virtualizer = useWindowVirtualizer({
    count: rows.length,
    estimateSize: () => ESTIMATED_ROW_HEIGHT,
    overscan: 6,
    scrollMargin,
    getItemKey: useListKey(rows, "key"),
  });
  return (
    <ul ref={listRef} className="relative" style={{ height: virtualizer.getTotalSize() }}>
      {virtualizer.getVirtualItems().map((item) => {
        const row = rows[item.index];
        return (
          <li
            key={row.key}
            ref={virtualizer.measureElement}
            data-index={item.index}
            className="absolute top-0 left-0 w-full pb-2"
            style={{ transform: `translateY(${item.start - virtualizer.options.scrollMargin}px)` }}
          >
            <button
              type="button"
              className="w-full rounded-lg border border-ink/10 p-3 text-left hover:bg-ink/5"
              onClick={() => onOpen(row)}
            >
              <span className="block font-medium break-words text-ink">
                {titleCase(row.title)}
                {showAssignee ? ` · ${titleCase(row.assignee)}` : ""}
              </span>
              <span className="block text-sm text-graphite">{row.projectName}</span>
            </button>
          </li>
        );
      })}
    </ul>
  );
}
