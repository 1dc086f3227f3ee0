/**
 * The virtualizer of a scrolled list of entries (cards, list buttons): only the
 * entries near the visible part are drawn, so a list of thousands costs no more
 * than a screenful. A scroller without a measured height (hidden, or a
 * document without layout) draws a screenful.
 */
import type { RefObject } from "react";
import { observeElementRect, useVirtualizer } from "@tanstack/react-virtual";

const SCREENFUL = { width: 360, height: 720 };

export interface EntryListOptions {
  count: number;
  scroller: RefObject<HTMLElement | null>;
  estimatedHeight: number;
  gap: number;
  overscan: number;
  keyOf: (index: number) => number | string;
}

export function useEntryListVirtualizer({ count, scroller, estimatedHeight, gap, overscan, keyOf }: EntryListOptions) {
  return useVirtualizer({
    count,
    getScrollElement: () => scroller.current,
    estimateSize: () => estimatedHeight,
    gap,
    overscan,
    getItemKey: keyOf,
    initialRect: SCREENFUL,
    observeElementRect: (instance, onRect) => observeElementRect(instance, (rect) => onRect(rect.height > 0 ? rect : SCREENFUL)),
  });
}
