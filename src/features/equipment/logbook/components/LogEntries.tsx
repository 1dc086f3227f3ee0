import { useRef, type ReactNode } from "react";
import { useEntryListVirtualizer } from "@/lib/entryListVirtualizer";
import { LogList, type RowPlace } from "./logbookPieces";
import { useIdKey } from "@/lib/listKeys";

interface LogEntriesProps<T extends { id: number }> {
  items: readonly T[];
  empty: string;
  /** Whether the section is open; a closed one draws a screenful of estimated rows. */
  shown: boolean;
  estimatedHeight: number;
  /** A row kept drawn while scrolled out of view (an open editor keeps its typed values). */
  pinnedId?: number | null;
  /** One `<li>` per item, keyed, placed by `placedRowProps` when a place is given. */
  renderRow: (item: T, place?: RowPlace) => ReactNode;
}

// A few rows are drawn as they are; a long logbook draws only the rows near its scrolled view,
// also while its section is closed, where a screenful is drawn.
const PLAIN_LIST_LIMIT = 30;
const ROW_GAP = 8;

/** The rows of a logbook below its add row, or its empty text. */
export function LogEntries<T extends { id: number }>(props: LogEntriesProps<T>) {
  const { items, empty, renderRow } = props;
  if (items.length > PLAIN_LIST_LIMIT) return <VirtualLogEntries {...props} />;
  return <LogList empty={empty}>{items.map((item) => renderRow(item))}</LogList>;
}

function VirtualLogEntries<T extends { id: number }>({ items, shown, estimatedHeight, pinnedId, renderRow }: LogEntriesProps<T>) {
  const scroller = useRef<HTMLDivElement>(null);
  const virtualizer = useEntryListVirtualizer({
    count: items.length,
    scroller,
    estimatedHeight,
    gap: ROW_GAP,
    overscan: 6,
    keyOf: useIdKey(items),
  });
  const rows = virtualizer.getVirtualItems();
  const pinned = pinnedId == null ? -1 : items.findIndex((item) => item.id === pinnedId);
  const drawn =
    pinned >= 0 && !rows.some((row) => row.index === pinned) ? [...rows, virtualizer.measurementsCache[pinned]] : rows;
  return (
    <div ref={scroller} className="max-h-[60vh] overflow-y-auto">
      <ul className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
        {drawn.map((row) =>
          renderRow(items[row.index], {
            index: row.index,
            offset: row.start,
            measure: shown ? virtualizer.measureElement : undefined,
          }),
        )}
      </ul>
    </div>
  );
}
