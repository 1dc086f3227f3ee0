/**
 * The rows of a long table drawn only near the visible part of the window (the
 * page scrolls, not the table): a spacer row above and below stands for the rows
 * not drawn, so the table keeps its full height, its columns and its header.
 * `whole` draws every row (printing, short tables).
 */
import { Fragment, useCallback, useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { flushSync } from "react-dom";
import { useWindowVirtualizer } from "@tanstack/react-virtual";

export interface MeasuredRow {
  ref: (element: HTMLElement | null) => void;
  "data-index": number;
}

export interface WindowedTableRowsProps {
  count: number;
  /** Rows (`tr`) of one body, or bodies (`tbody`) of their own, one per entry. */
  kind: "rows" | "bodies";
  columns: number;
  estimatedHeight: (index: number) => number;
  keyOf: (index: number) => number | string;
  whole: boolean;
  /** An entry's element; it takes `measured` so that its height is read as it renders. */
  renderRow: (index: number, measured: MeasuredRow | null) => ReactNode;
}

const windowRect = () => ({ width: window.innerWidth, height: window.innerHeight });

export function WindowedTableRows(props: WindowedTableRowsProps) {
  if (props.whole) {
    return Array.from({ length: props.count }, (_, index) => (
      <Fragment key={props.keyOf(index)}>{props.renderRow(index, null)}</Fragment>
    ));
  }
  return <WindowedRows {...props} />;
}

function WindowedRows({ count, kind, columns, estimatedHeight, keyOf, renderRow }: WindowedTableRowsProps) {
  const topRef = useRef<HTMLElement | null>(null);
  const setTop = useCallback((element: HTMLElement | null) => {
    topRef.current = element;
  }, []);
  const [scrollMargin, setScrollMargin] = useState(0);
  const margin = useRef(0);
  // Where the rows start moves when something above them changes size (a status line, the
  // other report's answer): read when the table mounts and when the page's size changes.
  useLayoutEffect(() => {
    const top = topRef.current;
    if (!top) return undefined;
    const read = () => top.getBoundingClientRect().top + window.scrollY;
    margin.current = read();
    setScrollMargin(margin.current);
    if (typeof ResizeObserver === "undefined") return undefined;
    const observer = new ResizeObserver(() => {
      const next = read();
      if (Math.abs(next - margin.current) <= 1) return;
      margin.current = next;
      flushSync(() => setScrollMargin(next));
    });
    observer.observe(document.body);
    return () => observer.disconnect();
  }, []);
  const virtualizer = useWindowVirtualizer({
    count,
    estimateSize: estimatedHeight,
    overscan: 8,
    scrollMargin,
    getItemKey: keyOf,
    initialRect: windowRect(),
    initialOffset: () => window.scrollY,
  });
  const rows = virtualizer.getVirtualItems();
  const before = rows.length > 0 ? rows[0].start - scrollMargin : 0;
  const after = rows.length > 0 ? virtualizer.getTotalSize() - (rows[rows.length - 1].end - scrollMargin) : 0;
  const spacer = (height: number, ref?: (element: HTMLElement | null) => void) => {
    const row = (
      <tr aria-hidden="true" ref={kind === "rows" ? ref : undefined}>
        <td colSpan={columns} style={{ height, padding: 0, border: 0 }} />
      </tr>
    );
    return kind === "rows" ? row : <tbody ref={ref}>{row}</tbody>;
  };

  return (
    <>
      {spacer(before, setTop)}
      {rows.map((row) => (
        <Fragment key={row.key}>{renderRow(row.index, { ref: virtualizer.measureElement, "data-index": row.index })}</Fragment>
      ))}
      {spacer(after)}
    </>
  );
}
