/**
 * The virtualizer of a list that scrolls with the page (calendar bars, a day's
 * items): only the entries near the window are drawn, each where the whole list
 * would put it. What lies above the list grows and shrinks with its own data, so
 * the list's place in the page is read after every drawing, and nothing is
 * drawn before that place is known (the first look happens before the paint).
 */
import { useCallback, useLayoutEffect, useRef, useState, type Key } from "react";
import { defaultRangeExtractor, useWindowVirtualizer, type Range, type VirtualItem } from "@tanstack/react-virtual";

export interface WindowListOptions {
  count: number;
  estimatedHeight: number;
  overscan: number;
  gap?: number;
  /** The same function for as long as the list is (`useIdKey`): every entry is walked again when it changes. */
  keyOf?: (index: number) => Key;
  /**
   * Every entry is `estimatedHeight` high and placed by its index: a scroll that brings no entry in or out draws
   * nothing. Otherwise each drawn entry is measured (give it `measureElement` and `data-index`).
   */
  fixedHeight?: boolean;
  /** Entries drawn wherever the window is (one being dragged or edited keeps its element and its state). */
  pinned?: readonly number[];
}

const NONE_PINNED: readonly number[] = [];

function withPinned(indexes: number[], pinned: readonly number[], count: number): number[] {
  const extra = pinned.filter((index) => index >= 0 && index < count && !indexes.includes(index));
  return extra.length === 0 ? indexes : [...indexes, ...extra].sort((a, b) => a - b);
}

export function useWindowListVirtualizer<Element extends HTMLElement>({
  count,
  estimatedHeight,
  overscan,
  gap,
  keyOf,
  fixedHeight = false,
  pinned = NONE_PINNED,
}: WindowListOptions) {
  const list = useRef<Element | null>(null);
  const [scrollMargin, setScrollMargin] = useState<number | null>(null);
  // eslint-disable-next-line react-hooks/exhaustive-deps -- after every drawing on purpose; an unchanged place draws nothing
  useLayoutEffect(() => {
    const element = list.current;
    if (element) setScrollMargin(Math.round(element.getBoundingClientRect().top + window.scrollY));
  });
  const virtualizer = useWindowVirtualizer<HTMLElement>({
    count,
    estimateSize: () => estimatedHeight,
    gap,
    overscan,
    getItemKey: keyOf,
    scrollMargin: scrollMargin ?? 0,
    rangeExtractor: useCallback((range: Range) => withPinned(defaultRangeExtractor(range), pinned, range.count), [pinned]),
    // Several lists can share the window (a board's sections side by side): a scroll draws them in one batch, and the
    // page is laid out once for their places, not once for each list in a drawing of its own. The overscan covers the
    // frame that batch may land after.
    useFlushSync: false,
    ...(fixedHeight && { directDomUpdates: true, directDomUpdatesMode: "position" as const }),
  });
  const { containerRef } = virtualizer;
  const listRef = useCallback(
    (element: Element | null) => {
      list.current = element;
      if (fixedHeight) containerRef(element);
    },
    [containerRef, fixedHeight],
  );
  const margin = scrollMargin ?? 0;
  return {
    /** The list element: the entries are placed from its top. */
    listRef,
    entries: scrollMargin === null ? [] : virtualizer.getVirtualItems(),
    totalHeight: virtualizer.getTotalSize(),
    /** Where an entry starts below the list's top. */
    offsetOf: (entry: VirtualItem) => entry.start - margin,
    measureElement: virtualizer.measureElement,
  };
}
