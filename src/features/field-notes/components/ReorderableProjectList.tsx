import type { ReactNode } from "react";
import { ErrorNotice } from "@/components/form";
import { useReorderableOrder, type OrderEntry } from "../hooks/useReorderableOrder";

export type DragHandleProps = ReturnType<ReturnType<typeof useReorderableOrder>["dragHandlePropsFor"]>;

export interface ReorderHandles {
  canMoveUp: boolean;
  canMoveDown: boolean;
  isDragging: boolean;
  onMove: (delta: number) => void;
  dragHandleProps: DragHandleProps;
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
}

/** The items of one section, or the sections of one project, put in order by dragging, keys or move buttons. */
export function ReorderableProjectList<Entry extends OrderEntry>({
  category,
  items,
  onRefresh,
  projectId,
  renderItem,
  saveOrder,
  orderLabel = "item",
}: ReorderableProjectListProps<Entry>) {
  const order = useReorderableOrder(items, { category, projectId, onRefresh, saveOrder, orderLabel });
  const byId = new Map(items.map((entry) => [entry.id, entry]));
  const shown = order.displayed.filter((id) => byId.has(id));
  return (
    <div aria-busy={order.pending > 0} className="flex flex-col gap-2">
      {shown.map((id, index) => (
        <ReorderableSlot key={id} id={id} register={order.register}>
          {renderItem(byId.get(id)!, {
            canMoveUp: index > 0,
            canMoveDown: index < shown.length - 1,
            isDragging: order.draggingId === id,
            onMove: (delta) => void order.moveBy(id, delta),
            dragHandleProps: order.dragHandlePropsFor(id),
          })}
        </ReorderableSlot>
      ))}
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
