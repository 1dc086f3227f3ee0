import type { CalendarEvent, CalendarProjectTask, CalendarRange } from "@/records/calendar";
import type { TaskResizePreview } from "@/features/calendar/lib/calendarLayout";
import type { EventPointerStart, TaskPointerStart } from "../../drag/pointerStarts";

/** What the page hands both views. */
export interface CalendarViewProps {
  data: CalendarRange | undefined;
  draggedEvent: CalendarEvent | null;
  draggedProjectTask: CalendarProjectTask | null;
  projectTaskResizePreview: TaskResizePreview | null;
  unlockingProjectTaskIds: ReadonlySet<number>;
  schedulingProjectTaskIds: ReadonlySet<number>;
  onCreateEvent: (date?: string) => void;
  onEditEvent: (event: CalendarEvent) => void;
  onEventPointerStart?: EventPointerStart;
  onProjectTaskPointerStart?: TaskPointerStart;
  onOpenProjectTask: (task: CalendarProjectTask) => void;
  onUnlockProjectTask?: (task: CalendarProjectTask) => void;
}

export function isDraggedOccurrence(dragged: CalendarEvent | null, event: CalendarEvent): boolean {
  return dragged !== null && dragged.id === event.id && dragged.start_date === event.start_date;
}
