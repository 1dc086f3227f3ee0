import type { KeyboardEvent, ReactNode } from "react";
import { ChevronDown, ChevronRight, GripVertical, type LucideIcon } from "lucide-react";
import type { ProjectSection } from "@/records/projects";
import type { ReorderHandles } from "./ReorderableProjectList";

export interface ProjectSectionAccordionProps {
  icon: LucideIcon;
  defaultLabel: string;
  /** The move handles; absent where sections cannot be reordered. */
  reorder?: ReorderHandles;
  section?: ProjectSection;
  itemCount: number;
  isExpanded: boolean;
  onToggle: () => void;
  addAction?: ReactNode;
  children?: ReactNode;
}

/** One section of a project: a header with its handle, title, count and add action, and a collapsible body. */
export function ProjectSectionAccordion({
  icon: Icon,
  defaultLabel,
  reorder,
  section,
  itemCount,
  isExpanded,
  onToggle,
  addAction,
  children,
}: ProjectSectionAccordionProps) {
  const title = section?.title || defaultLabel;
  function moveByKey(event: KeyboardEvent) {
    if (!reorder) return;
    const delta = event.key === "ArrowUp" ? -1 : event.key === "ArrowDown" ? 1 : 0;
    if (delta === 0 || (delta < 0 ? !reorder.canMoveUp : !reorder.canMoveDown)) return;
    event.preventDefault();
    reorder.onMove(delta);
  }
  return (
    <section
      aria-label={title}
      className={`rounded-xl border border-ink/10 bg-surface ${reorder?.isDragging ? "opacity-60 shadow-md" : ""}`}
    >
      <header className="flex items-center gap-2 px-3 py-2">
        {reorder && (
          <button
            type="button"
            aria-label={`Drag section: ${title}`}
            title="Drag to reorder; use Up and Down arrow keys to move"
            className="cursor-grab p-1 text-graphite"
            onKeyDown={moveByKey}
            {...reorder.dragHandleProps}
          >
            <GripVertical aria-hidden="true" className="h-4 w-4" />
          </button>
        )}
        <button type="button" onClick={onToggle} className="flex flex-1 items-center gap-2 text-left">
          <Icon aria-hidden="true" className="h-4 w-4" />
          <span className="text-sm font-semibold tracking-wide uppercase">{title}</span>
          <span className="text-xs text-graphite">{itemCount === 1 ? "1 item" : `${itemCount} items`}</span>
        </button>
        {addAction}
        <button
          type="button"
          aria-label={`${isExpanded ? "Collapse" : "Expand"} section: ${title}`}
          aria-expanded={isExpanded}
          onClick={onToggle}
          className="p-1"
        >
          {isExpanded ? (
            <ChevronDown aria-hidden="true" className="h-4 w-4" />
          ) : (
            <ChevronRight aria-hidden="true" className="h-4 w-4" />
          )}
        </button>
      </header>
      {isExpanded && <div className="flex flex-col gap-2 px-3 pb-3">{children}</div>}
    </section>
  );
}
