import { memo, useRef } from "react";
import { useNavigate } from "react-router";
import { useEntryListVirtualizer } from "@/lib/entryListVirtualizer";
import type { WidgetRow } from "../lib/summaryWidgets";
import { useListKey } from "@/lib/listKeys";

// A card shows a short list whole; a longer one (hundreds of due follow-ups) scrolls inside a
// box a few rows taller than that and draws only the rows near its scrolled view.
const PLAIN_LIST_LIMIT = 12;
// A row: a line of its title (20 px), padding and border; a subtitle adds a line of 16 px.
const ROW_HEIGHT = 38;
const SUBTITLE_HEIGHT = 16;
const ROW_GAP = 8;
// The scroller's largest height, max-h-[58rem] below at the usual 16 px root size: a long list fills it.
const SCROLLER_HEIGHT = 928;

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
  const open = (row: WidgetRow) => (onSelect ? onSelect(row) : navigate(row.to));
  if (rows.length > PLAIN_LIST_LIMIT) return <VirtualWidgetItems rows={rows} label={label} open={open} />;
  return (
    <ul aria-label={label} className="space-y-2">
      {rows.map((row) => (
        <li key={row.key}>
          <RowButton row={row} open={open} />
        </li>
      ))}
    </ul>
  );
});

interface VirtualWidgetItemsProps {
  rows: readonly WidgetRow[];
  label?: string;
  open: (row: WidgetRow) => void;
}

function VirtualWidgetItems({ rows, label, open }: VirtualWidgetItemsProps) {
  const scroller = useRef<HTMLDivElement>(null);
  const virtualizer = useEntryListVirtualizer({
    count: rows.length,
    scroller,
    // Right from the start, the rows' and the scroller's first measures change nothing.
    estimatedHeight: (index) => ROW_HEIGHT + (rows[index].subtitle ? SUBTITLE_HEIGHT : 0),
    gap: ROW_GAP,
    overscan: 6,
    initialHeight: SCROLLER_HEIGHT,
    keyOf: useListKey(rows, "key"),
  });
  return (
    <div ref={scroller} className="max-h-[58rem] overflow-y-auto">
      <ul aria-label={label} className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((item) => {
          const row = rows[item.index];
          return (
            <li
              key={item.key}
              data-index={item.index}
              ref={virtualizer.measureElement}
              aria-setsize={rows.length}
              aria-posinset={item.index + 1}
              className="absolute top-0 left-0 w-full"
              style={{ transform: `translateY(${item.start}px)` }}
            >
              <RowButton row={row} open={open} />
            </li>
          );
        })}
      </ul>
    </div>
  );
}

function RowButton({ row, open }: { row: WidgetRow; open: (row: WidgetRow) => void }) {
  return (
    <button
      type="button"
      data-preserve-case=""
      onClick={() => open(row)}
      className={`block w-full rounded-lg border px-3 py-2 text-left transition hover:shadow-sm ${toneClass(row.tone)}`}
    >
      <span className="block truncate font-medium">{row.title}</span>
      {row.subtitle && <span className="block truncate text-xs opacity-80">{row.subtitle}</span>}
    </button>
  );
}
