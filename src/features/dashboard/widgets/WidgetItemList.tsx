import { memo } from "react";
import { useNavigate } from "react-router";
import type { WidgetRow } from "../lib/summaryWidgets";

function toneClass(tone: WidgetRow["tone"]): string {
  switch (tone) {
    case "danger":
      return "border-red-200 bg-red-50 text-red-800";
    case "warning":
      return "border-amber-300 bg-amber-50 text-amber-900";
    case "complete":
      return "border-icon-accent/40 bg-icon-accent/10 text-ink";
    default:
      return "border-ink/10 bg-surface text-ink";
  }
}

export interface WidgetItemListProps {
  rows: readonly WidgetRow[];
  emptyText: string;
  label?: string;
  /** Replaces the default in-app navigation of a row. */
  onSelect?: (row: WidgetRow) => void;
}

/** Rows as buttons that open their path; an empty list shows its text in a dashed box. */
export const WidgetItemList = memo(function WidgetItemList({ rows, emptyText, label, onSelect }: WidgetItemListProps) {
  const navigate = useNavigate();
  if (rows.length === 0) {
    return <p className="rounded-lg border border-dashed border-ink/20 p-3 text-center text-sm text-graphite">{emptyText}</p>;
  }
  return (
    <ul aria-label={label} className="space-y-2">
      {rows.map((row) => (
        <li key={row.key}>
          <button
            type="button"
            data-preserve-case=""
            onClick={() => (onSelect ? onSelect(row) : navigate(row.to))}
            className={`block w-full rounded-lg border px-3 py-2 text-left transition hover:shadow-sm ${toneClass(row.tone)}`}
          >
            <span className="block truncate font-medium">{row.title}</span>
            {row.subtitle && <span className="block truncate text-xs opacity-80">{row.subtitle}</span>}
          </button>
        </li>
      ))}
    </ul>
  );
});
