/**
 * A list of a day's items that can run to hundreds: only the items the window
 * can show are drawn, each where the whole list would put it, and each tells
 * its place and the list's size to assistive technology.
 */
import { useCallback, type Key, type ReactNode } from "react";
import { useWindowListVirtualizer } from "@/lib/windowListVirtualizer";

// Items drawn beyond each edge of the window, so a scroll meets drawn items.
const OVERSCAN_ITEMS = 8;

export interface WindowedItemListProps<Item> {
  items: readonly Item[];
  /** The same function from one render to the next (the list is walked again when it changes). */
  keyOf: (item: Item) => Key;
  /** An item's height before the browser measures it. */
  estimatedHeight: number;
  gap: number;
  children: (item: Item) => ReactNode;
}

export function WindowedItemList<Item>({ items, keyOf, estimatedHeight, gap, children }: WindowedItemListProps<Item>) {
  const list = useWindowListVirtualizer<HTMLUListElement>({
    count: items.length,
    estimatedHeight,
    gap,
    overscan: OVERSCAN_ITEMS,
    keyOf: useCallback((index: number) => keyOf(items[index]), [items, keyOf]),
  });
  return (
    <ul ref={list.listRef} className="relative" style={{ height: list.totalHeight }}>
      {list.entries.map((entry) => (
        <li
          key={entry.key}
          ref={list.measureElement}
          data-index={entry.index}
          aria-setsize={items.length}
          aria-posinset={entry.index + 1}
          className="absolute top-0 left-0 w-full"
          style={{ transform: `translateY(${list.offsetOf(entry)}px)` }}
        >
          {children(items[entry.index])}
        </li>
      ))}
    </ul>
  );
}
