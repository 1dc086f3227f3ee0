import { useCallback, useMemo, useState, type ReactNode } from "react";
import { ErrorNotice } from "@/components/form";
import { useReorderableOrder, type OrderEntry } from "../hooks/useReorderableOrder";
import { VirtualSlots } from "./VirtualSlots";

export type DragHandleProps = ReturnType<ReturnType<typeof useReorderableOrder>["dragHandlePropsFor"]>;

export interface ReorderHandles {
  canMoveUp: boolean;
  canMoveDown: boolean;
  isDragging: boolean;
  onMove: (delta: number) => void;
  dragHandleProps: DragHandleProps;
  /** Keeps the entry rendered while it holds state of its own (an open edit form), also when scrolled away. */
  keepRendered?: (keep: boolean) => void;
}

export interface ReorderableProjectListProps<Entry extends OrderEntry> {
  category: string;
  items: readonly Entry[];
  onRefresh: () => Promise<unknown>;
  projectId: number;
  renderItem: (entry: Entry, handles: ReorderHandles) => ReactNode;
  saveOrder?: (ids: number[]) => Promise<Array<{ id: number }>>;
  /** "item" or "section": names what is saved in the status and the failure text. */
  orderLabel?: string;
  /** Entries rendered even when far from the window (the task the address focuses). */
  pinnedIds?: readonly number[];
}

/** From this many entries on, only those near the visible part of the window are rendered. */
export const VIRTUAL_LIST_FROM = 120;

const NO_PINS: readonly number[] = [];

/** The items of one section, or the sections of one project, put in order by dragging, keys or move buttons. */
export function ReorderableProjectList<Entry extends OrderEntry>({
  category,
  items,
  onRefresh,
  projectId,
  renderItem,
  saveOrder,
  orderLabel = "item",
  pinnedIds = NO_PINS,
}: ReorderableProjectListProps<Entry>) {
  const order = useReorderableOrder(items, { category, projectId, onRefresh, saveOrder, orderLabel });
  const byId = useMemo(() => new Map(items.map((entry) => [entry.id, entry])), [items]);
  const shown = useMemo(() => order.displayed.filter((id) => byId.has(id)), [order.displayed, byId]);
  const [kept, setKept] = useState<ReadonlySet<number>>(new Set());
  const keepRendered = useCallback((id: number, keep: boolean) => {
    setKept((current) => {
      if (current.has(id) === keep) return current;
      const next = new Set(current);
      if (keep) next.add(id);
      else next.delete(id);
      return next;
    });
  }, []);
  const pinned = useMemo(
    () => new Set([...pinnedIds, ...kept, ...(order.draggingId === null ? [] : [order.draggingId])]),
    [pinnedIds, kept, order.draggingId],
  );

  const renderSlot = (id: number, index: number) => (
    <ReorderableSlot key={id} id={id} register={order.register}>
      {renderItem(byId.get(id)!, {
        canMoveUp: index > 0,
        canMoveDown: index < shown.length - 1,
        isDragging: order.draggingId === id,
        onMove: (delta) => void order.moveBy(id, delta),
        dragHandleProps: order.dragHandlePropsFor(id),
        keepRendered: (keep) => keepRendered(id, keep),
      })}
    </ReorderableSlot>
  );

  return (
    <div aria-busy={order.pending > 0} className="flex flex-col gap-2">
      {shown.length >= VIRTUAL_LIST_FROM ? <VirtualSlots ids={shown} pinned={pinned} renderSlot={renderSlot} /> : shown.map(renderSlot)}
      {order.pending > 0 && (
        <span role="status" className="sr-only">
          Saving project {orderLabel} order.
        </span>
      )}
      {order.lastError && <ErrorNotice>{order.lastError}</ErrorNotice>}
    </div>
  );
}

/** The element the drag's hit test measures, registered under its entry's id. */
function ReorderableSlot({
  id,
  register,
  children,
}: {
  id: number;
  register: (id: number, element: HTMLElement | null) => void;
  children: ReactNode;
}) {
  return <div ref={(element) => register(id, element)}>{children}</div>;
}
