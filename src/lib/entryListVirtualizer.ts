/**
 * The virtualizer of a scrolled list of entries (cards, list buttons): only the
 * entries near the visible part are drawn, so a list of thousands costs no more
 * than a screenful. A scroller without a measured height (hidden, or a
 * document without layout) draws a screenful.
 *
 * The first drawing places entries by their estimated heights in a scroller of
 * the initial height; the entries and the scroller are then measured in the
 * same commit. A measure that differs draws the list again before the browser
 * paints (with every effect of the page run first), so a list that knows its
 * entries' heights and its scroller's says so.
 */
import type { RefObject } from "react";
import { observeElementRect, useVirtualizer } from "@tanstack/react-virtual";

const SCREENFUL = { width: 360, height: 720 };

export interface EntryListOptions {
  count: number;
  scroller: RefObject<HTMLElement | null>;
  /** An entry's height before it is measured: one for all, or each entry's own. */
  estimatedHeight: number | ((index: number) => number);
  gap: number;
  overscan: number;
  /** The scroller's height before it is measured, when it is known; a screenful's otherwise. */
  initialHeight?: number;
  /** The same function for as long as the list is (`useIdKey`): every entry is walked again when it changes. */
  keyOf: (index: number) => number | string;
}

export function useEntryListVirtualizer({
  count,
  scroller,
  estimatedHeight,
  gap,
  overscan,
  keyOf,
  initialHeight,
}: EntryListOptions) {
  return useVirtualizer({
    count,
    getScrollElement: () => scroller.current,
    estimateSize: typeof estimatedHeight === "function" ? estimatedHeight : () => estimatedHeight,
    gap,
    overscan,
    getItemKey: keyOf,
    initialRect: initialHeight === undefined ? SCREENFUL : { ...SCREENFUL, height: initialHeight },
    observeElementRect: (instance, onRect) => observeElementRect(instance, (rect) => onRect(rect.height > 0 ? rect : SCREENFUL)),
  });
}
