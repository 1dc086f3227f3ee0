import { useCallback, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { flushSync } from "react-dom";
import { defaultRangeExtractor, useWindowVirtualizer, type Range, type VirtualItem } from "@tanstack/react-virtual";

const ESTIMATED_ROW_HEIGHT = 64;
/** The list's gap between rows, kept inside each measured row. */
const ROW_GAP = 8;
const estimateSize = () => ESTIMATED_ROW_HEIGHT;
const windowRect = () => ({ width: window.innerWidth, height: window.innerHeight });

export interface VirtualSlotsProps {
  ids: readonly number[];
  /** Rendered wherever the window is: the dragged entry, open forms, the focused task. */
  pinned: ReadonlySet<number>;
  /** During a drag, each id's place in the document (rows are placed by their shown place, whatever their document order). */
  documentRank?: ReadonlyMap<number, number> | null;
  renderSlot: (id: number, index: number) => ReactNode;
}

/**
 * A long list drawn only near the visible part of the window (the page scrolls,
 * not the list). Rows are measured as they render; each keeps its key, so a
 * moved row keeps its state.
 */
export function VirtualSlots({ ids, pinned, documentRank = null, renderSlot }: VirtualSlotsProps) {
  const listRef = useRef<HTMLDivElement>(null);
  const [scrollMargin, setScrollMargin] = useState(0);
  const margin = useRef(0);
  // Where the list starts moves when a section above opens or closes, a banner appears or
  // the window changes width: each of these resizes the document body. The position is read
  // when the list mounts and then only when the body's size changes, after the browser's own
  // layout, never inside a render (a scroll render reading it would force a second layout).
  useLayoutEffect(() => {
    const list = listRef.current;
    if (!list) return undefined;
    const read = () => list.getBoundingClientRect().top + window.scrollY;
    margin.current = read();
    setScrollMargin(margin.current);
    if (typeof ResizeObserver === "undefined") return undefined;
    const observer = new ResizeObserver(() => {
      const top = read();
      if (Math.abs(top - margin.current) <= 1) return;
      margin.current = top;
      // Drawn before this frame paints, so rows never show at the old place.
      flushSync(() => setScrollMargin(top));
    });
    observer.observe(document.body);
    return () => observer.disconnect();
  }, []);
  const pinnedIndexes = useMemo(() => ids.flatMap((id, index) => (pinned.has(id) ? [index] : [])), [ids, pinned]);
  // Kept while the ids and pins stay the same: the virtualizer lays out every row again whenever one of these changes.
  const getItemKey = useCallback((index: number) => ids[index], [ids]);
  const rangeExtractor = useCallback(
    (range: Range) => {
      const indexes = defaultRangeExtractor(range);
      const extra = pinnedIndexes.filter((index) => !indexes.includes(index));
      return extra.length === 0 ? indexes : [...indexes, ...extra].sort((left, right) => left - right);
    },
    [pinnedIndexes],
  );
  const virtualizer = useWindowVirtualizer({
    count: ids.length,
    estimateSize,
    overscan: 10,
    scrollMargin,
    getItemKey,
    rangeExtractor,
    // The window's size from the start, so that the first render already draws rows
    // (measured in the same layout) instead of an empty list filled a render later.
    initialRect: windowRect(),
    initialOffset: () => window.scrollY,
    // Outside a drag a scroll draws its new rows before the frame paints, so even a jump
    // never shows a blank list. A drag's auto-scroll steps stay well inside the overscan,
    // so their render runs as a task of its own instead of inside the pointer's frame.
    useFlushSync: documentRank === null,
  });
  // A render of the list alone (scrolling, a row measured, the list moved) draws the
  // same row elements again, so React skips rows whose place did not change.
  const slots = useRef({ renderSlot, byId: new Map<number, { index: number; node: ReactNode }>() });
  if (slots.current.renderSlot !== renderSlot) slots.current = { renderSlot, byId: new Map() };
  const slotAt = (id: number, index: number) => {
    const drawn = slots.current.byId.get(id);
    if (drawn?.index === index) return drawn.node;
    const node = renderSlot(id, index);
    slots.current.byId.set(id, { index, node });
    return node;
  };

  return (
    <div ref={listRef} style={{ position: "relative", height: virtualizer.getTotalSize() }}>
      {inDocumentOrder(virtualizer.getVirtualItems(), ids, documentRank).map((row) => (
        <div
          key={row.key}
          data-index={row.index}
          ref={virtualizer.measureElement}
          // Each row's transform makes it a layer of its own, painted over the rows before it: a list box
          // opened in a row (a windowed select) would lie under the rows below unless its row is lifted.
          className="has-[[role=listbox]]:z-10"
          style={{
            position: "absolute",
            top: 0,
            left: 0,
            width: "100%",
            paddingBottom: ROW_GAP,
            transform: `translateY(${row.start - scrollMargin}px)`,
          }}
        >
          {slotAt(ids[row.index], row.index)}
        </div>
      ))}
    </div>
  );
}

/** The drawn rows in the order they keep in the document: their shown order, or during a drag their rank. */
function inDocumentOrder(rows: VirtualItem[], ids: readonly number[], documentRank: ReadonlyMap<number, number> | null) {
  if (documentRank === null) return rows;
  const rank = (row: VirtualItem) => documentRank.get(ids[row.index]) ?? documentRank.size;
  return [...rows].sort((left, right) => rank(left) - rank(right));
}
