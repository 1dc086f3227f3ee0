import { useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { useWindowVirtualizer } from "@tanstack/react-virtual";
import type { Improvement } from "../api/feedbackApi";
import { useIdKey } from "@/lib/listKeys";

// Height of a card with its gap before the browser measures it.
const ESTIMATED_CARD_HEIGHT = 150;

/**
 * The shown improvements, drawn only where the window can show them (an account
 * may hold thousands); each card sits where the whole list would put it.
 */
export function ImprovementList({
  items,
  renderCard,
}: {
  items: readonly Improvement[];
  renderCard: (item: Improvement) => ReactNode;
}) {
  const listRef = useRef<HTMLDivElement>(null);
  const [scrollMargin, setScrollMargin] = useState(0);
  // The form above the list grows and shrinks (notices, the error line): read the list's place after each drawing.
  // eslint-disable-next-line react-hooks/exhaustive-deps -- after every drawing on purpose; an unchanged margin draws nothing
  useLayoutEffect(() => {
    const list = listRef.current;
    if (list) setScrollMargin(list.getBoundingClientRect().top + window.scrollY);
  });
  const virtualizer = useWindowVirtualizer({
    count: items.length,
    estimateSize: () => ESTIMATED_CARD_HEIGHT,
    overscan: 6,
    scrollMargin,
    getItemKey: useIdKey(items),
  });
  return (
    <div ref={listRef} className="relative" style={{ height: virtualizer.getTotalSize() }}>
      {virtualizer.getVirtualItems().map((row) => (
        <div
          key={row.key}
          ref={virtualizer.measureElement}
          data-index={row.index}
          className="absolute top-0 left-0 w-full pb-3"
          style={{ transform: `translateY(${row.start - virtualizer.options.scrollMargin}px)` }}
        >
          {renderCard(items[row.index])}
        </div>
      ))}
    </div>
  );
}
