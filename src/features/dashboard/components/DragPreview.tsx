import { GripVertical } from "lucide-react";

/** The floating box that follows the pointer while a card is dragged. */
export function DragPreview({ title, x, y }: { title: string; x: number; y: number }) {
  return (
    <div
      data-dashboard-drag-preview=""
      aria-hidden="true"
      style={{ left: x, top: y, transform: "translate(-50%, -3rem)" }}
      className="pointer-events-none fixed z-50 flex items-center gap-2 rounded-lg border border-ink/15 bg-surface px-3 py-2 text-sm font-semibold text-ink shadow-lg"
    >
      <GripVertical className="h-4 w-4" />
      {title}
    </div>
  );
}
