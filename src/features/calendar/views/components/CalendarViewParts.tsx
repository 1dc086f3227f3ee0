/** Small pieces the grid and the day view share: sections, drop zones and drag previews. */
import type { ReactNode } from "react";
import { useIsDropTarget } from "@/features/calendar/drag/dropTargetStore";
import { dropTargetKey, type CalendarDropTarget } from "@/features/calendar/lib/calendarLayout";

export function CalendarDaySection({ title, empty, children }: { title: string; empty?: ReactNode; children?: ReactNode }) {
  const isEmpty =
    children === undefined || children === null || children === false || (Array.isArray(children) && children.length === 0);
  return (
    <section className="space-y-2">
      <h3 className="text-xs font-semibold tracking-wide text-graphite uppercase">{title}</h3>
      {isEmpty && empty !== undefined ? (
        <p className="rounded-md border border-dashed border-ink/15 p-3 text-sm text-graphite">{empty}</p>
      ) : (
        children
      )}
    </section>
  );
}

export function dropAttributes(target: CalendarDropTarget) {
  return {
    "data-calendar-drop-date": target.date,
    "data-calendar-drop-time": target.startTime,
    "data-calendar-drop-kind": target.startTime ? "time" : target.allDay ? "all-day" : "date",
  };
}

/** A drop zone of the day view, highlighted while it is the drop target of a drag. */
export function CalendarDropZone({
  target,
  draggingEvent,
  children,
}: {
  target: CalendarDropTarget;
  draggingEvent: boolean;
  children?: ReactNode;
}) {
  const key = dropTargetKey(target);
  const active = useIsDropTarget(key);
  return (
    <div
      {...dropAttributes(target)}
      data-drop-key={key}
      className={`space-y-2 rounded-md border border-dashed p-2 ${active ? "border-icon-accent bg-icon-accent/10" : "border-ink/15"}`}
    >
      {active && draggingEvent && <p className="text-xs font-medium">Drop to move event</p>}
      {children}
    </div>
  );
}

export function CalendarDragPreview({ label, compact = false }: { label: string; compact?: boolean }) {
  return (
    <div
      role="status"
      className={`pointer-events-none rounded border border-dashed border-icon-accent bg-icon-accent/10 ${compact ? "px-1 text-xs leading-5" : "px-2 py-1.5 text-sm"}`}
    >
      {label}
    </div>
  );
}
