import { memo, useCallback, useMemo, useRef, useState, type ReactNode } from "react";
import { ErrorNotice } from "@/components/form";
import { useReorderableOrder, type OrderEntry, type OrderWrite, type StoredOrder } from "../hooks/useReorderableOrder";
import { VirtualSlots } from "@/features/field-notes/components/VirtualSlots";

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

export interface ReorderableProjectListProps<Entry extends OrderEntry, Input, Answer extends StoredOrder> {
  items: readonly Entry[];
  /** How the list stores a new order. */
  order: OrderWrite<Input, Answer>;
  renderItem: (entry: Entry, handles: ReorderHandles) => ReactNode;
  /** "item" or "section": names what is saved in the status and the failure text. */
  orderLabel?: string;
  /** Entries rendered even when far from the window (the task the address focuses). */
  pinnedIds?: readonly number[];
}

/** From this many entries on, only those near the visible part of the window are rendered. */
export const VIRTUAL_LIST_FROM = 120;

const NO_PINS: readonly number[] = [];

/** The items of one section, or the sections of one project, put in order by dragging, keys or move buttons. */
export function ReorderableProjectList<Entry extends OrderEntry, Input, Answer extends StoredOrder>({
  items,
  order: orderWrite,
  renderItem,
  orderLabel = "item",
  pinnedIds = NO_PINS,
}: ReorderableProjectListProps<Entry, Input, Answer>) {
  const order = useReorderableOrder(items, orderWrite);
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

  // During a drag the rows keep in the document the order the drag began with and are
  // placed by their shown order: moving the dragged row's element in the document would
  // take the pointer capture from its handle and end the drag at its first move down.
  const documentRank = useMemo(
    () => (order.dragOriginIds === null ? null : new Map(order.dragOriginIds.map((id, index) => [id, index]))),
    [order.dragOriginIds],
  );
  const inDocumentOrder = (ids: readonly number[]) => {
    const places = ids.map((id, index) => ({ id, index }));
    if (documentRank === null) return places;
    const rank = (id: number) => documentRank.get(id) ?? documentRank.size;
    return places.sort((left, right) => rank(left.id) - rank(right.id));
  };

  const handlesFor = useRowHandles(order.moveBy, order.dragHandlePropsFor, keepRendered);
  const renderSlot = (id: number, index: number) => (
    <ReorderableSlot
      key={id}
      entry={byId.get(id)!}
      place={index}
      handles={handlesFor(id, index > 0, index < shown.length - 1, order.draggingId === id)}
      register={order.register}
      renderItem={renderItem}
    />
  );

  return (
    <div aria-busy={order.pending > 0} className="flex flex-col gap-2">
      {shown.length >= VIRTUAL_LIST_FROM ? (
        <VirtualSlots ids={shown} pinned={pinned} documentRank={documentRank} renderSlot={renderSlot} />
      ) : (
        <div className="flex flex-col gap-2">{inDocumentOrder(shown).map(({ id, index }) => renderSlot(id, index))}</div>
      )}
      {order.pending > 0 && (
        <span role="status" className="sr-only">
          Saving project {orderLabel} order.
        </span>
      )}
      {order.lastError && <ErrorNotice>{order.lastError}</ErrorNotice>}
    </div>
  );
}

/**
 * The handles of each entry, the same object while its flags stay the same: a move
 * re-renders the rows whose place changed, not every row drawn.
 */
function useRowHandles(
  moveBy: (id: number, delta: number) => unknown,
  dragHandlePropsFor: (id: number) => DragHandleProps,
  keepRendered: (id: number, keep: boolean) => void,
) {
  const cache = useRef({ moveBy, dragHandlePropsFor, keepRendered, byId: new Map<number, ReorderHandles>() });
  if (
    cache.current.moveBy !== moveBy ||
    cache.current.dragHandlePropsFor !== dragHandlePropsFor ||
    cache.current.keepRendered !== keepRendered
  ) {
    cache.current = { moveBy, dragHandlePropsFor, keepRendered, byId: new Map() };
  }
  return (id: number, canMoveUp: boolean, canMoveDown: boolean, isDragging: boolean): ReorderHandles => {
    const cached = cache.current.byId.get(id);
    if (cached && cached.canMoveUp === canMoveUp && cached.canMoveDown === canMoveDown && cached.isDragging === isDragging)
      return cached;
    const handles: ReorderHandles = {
      canMoveUp,
      canMoveDown,
      isDragging,
      onMove: cached?.onMove ?? ((delta) => void moveBy(id, delta)),
      dragHandleProps: cached?.dragHandleProps ?? dragHandlePropsFor(id),
      keepRendered: cached?.keepRendered ?? ((keep) => keepRendered(id, keep)),
    };
    cache.current.byId.set(id, handles);
    return handles;
  };
}

interface ReorderableSlotProps<Entry extends OrderEntry> {
  entry: Entry;
  /** The entry's shown place (its place in the flow while the document keeps another order). */
  place: number;
  handles: ReorderHandles;
  register: (id: number, element: HTMLElement | null) => void;
  renderItem: (entry: Entry, handles: ReorderHandles) => ReactNode;
}

/**
 * The element the drag's hit test measures, registered under its entry's id. Drawn
 * again only when its entry, place, handles or the row maker change.
 */
const ReorderableSlot = memo(function ReorderableSlot<Entry extends OrderEntry>({
  entry,
  place,
  handles,
  register,
  renderItem,
}: ReorderableSlotProps<Entry>) {
  const id = entry.id;
  const ref = useCallback((element: HTMLElement | null) => register(id, element), [register, id]);
  return (
    <div ref={ref} style={{ order: place }}>
      {renderItem(entry, handles)}
    </div>
  );
}) as <Entry extends OrderEntry>(props: ReorderableSlotProps<Entry> & { key?: number }) => ReactNode;
