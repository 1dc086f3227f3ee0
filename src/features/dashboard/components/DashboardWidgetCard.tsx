import type { PointerEvent as ReactPointerEvent, ReactNode } from "react";
import { GripVertical } from "lucide-react";
import type { DashboardWidget } from "../lib/dashboardWidgets";

export interface DashboardWidgetCardProps {
  widget: DashboardWidget;
  /** The card being dragged: drawn as a dashed placeholder. */
  placeholder?: boolean;
  dropTarget?: boolean;
  handleDisabled?: boolean;
  onHandlePointerDown?: (event: ReactPointerEvent<HTMLButtonElement>) => void;
  children?: ReactNode;
}

/** One widget of the dashboard grid: a header with icon, title and drag handle, then its content. */
export function DashboardWidgetCard({
  widget,
  placeholder = false,
  dropTarget = false,
  handleDisabled = false,
  onHandlePointerDown,
  children,
}: DashboardWidgetCardProps) {
  const Icon = widget.icon;
  const border = placeholder
    ? "border-2 border-dashed border-ink/30 opacity-35"
    : dropTarget
      ? "border-2 border-icon-accent ring-2 ring-icon-accent/30"
      : "border border-ink/10";
  return (
    <article
      data-dashboard-widget-id={widget.id}
      data-dashboard-module-id={widget.moduleId}
      data-dashboard-placeholder={placeholder ? "true" : undefined}
      data-dashboard-drop-target={dropTarget ? "true" : undefined}
      aria-label={widget.title}
      className={`min-w-0 rounded-xl bg-surface p-4 shadow-sm ${border}`}
    >
      <header className="flex items-center gap-2">
        <Icon aria-hidden="true" className="h-5 w-5 shrink-0 text-icon-accent" />
        <h2 className="min-w-0 flex-1 truncate text-base font-semibold text-ink">{widget.title}</h2>
        <button
          type="button"
          aria-label={`Move ${widget.title} widget`}
          title="Drag to rearrange"
          disabled={handleDisabled}
          onPointerDown={onHandlePointerDown}
          className="inline-flex h-9 w-9 shrink-0 cursor-grab touch-none items-center justify-center rounded-lg text-graphite transition hover:bg-linen disabled:cursor-not-allowed disabled:opacity-50"
        >
          <GripVertical aria-hidden="true" className="h-4 w-4" />
        </button>
      </header>
      <div className="mt-3 min-h-16 text-sm text-graphite">{children}</div>
    </article>
  );
}
