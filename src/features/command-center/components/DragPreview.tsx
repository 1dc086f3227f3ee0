/** The box that follows the pointer while a card is dragged, naming where a drop would put it. */
import type { CommandCenterItem } from "@/records/commandCenter";
import { useDragView } from "../hooks/useItemDrag";
import { COMMAND_CENTER_SECTIONS } from "../lib/sections";
import { CardIcon } from "./CardIcons";

const OFFSET_PX = 16;

export function DragPreview({ items }: { items: readonly CommandCenterItem[] }) {
  const dragged = useDragView((view) => view.dragged);
  const pointer = useDragView((view) => view.pointer);
  const targetSection = useDragView((view) => view.target?.sectionId ?? null);
  if (!dragged || !pointer) return null;
  const title = items.find((item) => item.id === dragged.itemId)?.title ?? "";
  const section = COMMAND_CENTER_SECTIONS.find((entry) => entry.id === targetSection);
  return (
    <div
      data-command-center-drag-preview=""
      aria-hidden="true"
      style={{ transform: `translate(${pointer.x + OFFSET_PX}px, ${pointer.y + OFFSET_PX}px)` }}
      className="pointer-events-none fixed top-0 left-0 z-50 flex max-w-xs items-center gap-2 rounded-lg border border-pine bg-surface p-2 shadow-lg"
    >
      <CardIcon name="grip" className="size-4 shrink-0 text-graphite" />
      <span className="min-w-0">
        <span className="block truncate text-sm font-semibold text-ink">{title}</span>
        <span className="block text-xs text-graphite">
          {section ? `Move to ${section.title}` : "Move to a highlighted section"}
        </span>
      </span>
    </div>
  );
}
