// The grid of visible widget cards: masonry placement and drag reordering.
import { useRef, type ReactNode } from "react";
import { DASHBOARD_WIDGETS_BY_ID, type DashboardWidgetId } from "../lib/dashboardWidgets";
import { useWidgetDrag } from "../hooks/useWidgetDrag";
import { useWidgetPlacement } from "../hooks/useWidgetPlacement";
import { DashboardWidgetCard } from "./DashboardWidgetCard";
import { DragPreview } from "./DragPreview";

export interface DashboardGridProps {
  visibleIds: readonly DashboardWidgetId[];
  saving: boolean;
  onDrop: (draggedId: string, targetId: string) => void;
  /** The content of a widget's card. */
  renderContent?: (id: DashboardWidgetId) => ReactNode;
}

export function DashboardGrid({ visibleIds, saving, onDrop, renderContent }: DashboardGridProps) {
  const gridRef = useRef<HTMLDivElement>(null);
  useWidgetPlacement(gridRef, visibleIds.join(" "));
  const drag = useWidgetDrag({ visibleIds, disabled: saving, onDrop });
  const dragged = drag.draggedId ? DASHBOARD_WIDGETS_BY_ID[drag.draggedId as DashboardWidgetId] : null;

  return (
    <>
      <div
        ref={gridRef}
        data-dashboard-grid=""
        role="region"
        aria-label="Dashboard widgets"
        className="grid grid-cols-1 items-start gap-4 md:grid-cols-2 xl:grid-cols-3"
      >
        {visibleIds.map((id) => (
          <DashboardWidgetCard
            key={id}
            widget={DASHBOARD_WIDGETS_BY_ID[id]}
            placeholder={drag.draggedId === id}
            dropTarget={drag.dropTargetId === id && drag.draggedId !== id}
            handleDisabled={saving}
            onHandlePointerDown={(event) => drag.onHandlePointerDown(id, event)}
          >
            {renderContent?.(id)}
          </DashboardWidgetCard>
        ))}
      </div>
      {dragged && drag.preview && <DragPreview title={dragged.title} x={drag.preview.x} y={drag.preview.y} />}
    </>
  );
}
