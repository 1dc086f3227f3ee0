import { useVirtualizer } from "@tanstack/react-virtual";
import type { ConsoleImprovement } from "@/features/console/api/consoleRecords";
import { useConsoleScroller } from "@/features/console/hooks/useConsoleScroller";
import { ImprovementCard, type ImprovementCardProps } from "./ImprovementCard";
import { useIdKey } from "@/lib/listKeys";

const ESTIMATED_CARD_HEIGHT = 170;
const CARD_GAP = 16;

/**
 * The improvement cards; only those near the visible part of the console's
 * scroller are drawn, so thousands of suggestions filter at typing speed.
 */
export function ImprovementList({
  improvements,
  ...actions
}: { improvements: readonly ConsoleImprovement[] } & Omit<ImprovementCardProps, "improvement">) {
  const getScroller = useConsoleScroller();
  const virtualizer = useVirtualizer({
    count: improvements.length,
    getScrollElement: getScroller,
    estimateSize: () => ESTIMATED_CARD_HEIGHT,
    gap: CARD_GAP,
    overscan: 4,
    getItemKey: useIdKey(improvements),
  });

  return (
    <div role="list" aria-label="Improvements" className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
      {virtualizer.getVirtualItems().map((item) => (
        <div
          key={item.key}
          role="listitem"
          data-index={item.index}
          ref={virtualizer.measureElement}
          className="absolute top-0 left-0 w-full"
          style={{ transform: `translateY(${item.start}px)` }}
        >
          <ImprovementCard improvement={improvements[item.index]} {...actions} />
        </div>
      ))}
    </div>
  );
}
