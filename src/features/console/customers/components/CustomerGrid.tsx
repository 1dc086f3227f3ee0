import { useMemo } from "react";
import { useVirtualizer } from "@tanstack/react-virtual";
import { cardRows } from "@/lib/cardRows";
import type { ConsoleCustomer } from "@/features/console/api/consoleRecords";
import { useConsoleScroller } from "@/features/console/hooks/useConsoleScroller";
import { useWideWindow } from "../hooks/useWideWindow";
import { CustomerCard, type CustomerCardProps } from "./CustomerCard";

const ESTIMATED_ROW_HEIGHT = 250;
const ROW_GAP = 16;

type CardActions = Omit<CustomerCardProps, "customer">;

/**
 * The customer cards in one column (two on very wide windows). Only the rows
 * near the visible part of the console's scroller are drawn, so thousands of
 * customers cost no more than a screenful.
 */
export function CustomerGrid({ customers, ...actions }: { customers: readonly ConsoleCustomer[] } & CardActions) {
  const getScroller = useConsoleScroller();
  const columns = useWideWindow() ? 2 : 1;
  const { rows, rowKey } = useMemo(() => cardRows(customers, columns), [customers, columns]);

  const virtualizer = useVirtualizer({
    count: rows.length,
    getScrollElement: getScroller,
    estimateSize: () => ESTIMATED_ROW_HEIGHT,
    gap: ROW_GAP,
    overscan: 4,
    getItemKey: rowKey,
  });

  return (
    <div role="list" aria-label="Customers" className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
      {virtualizer.getVirtualItems().map((row) => (
        <div
          key={row.key}
          data-index={row.index}
          ref={virtualizer.measureElement}
          className="absolute top-0 left-0 grid w-full gap-4 2xl:grid-cols-2"
          style={{ transform: `translateY(${row.start}px)` }}
        >
          {rows[row.index].map((customer) => (
            <div role="listitem" key={customer.id}>
              <CustomerCard customer={customer} {...actions} />
            </div>
          ))}
        </div>
      ))}
    </div>
  );
}
