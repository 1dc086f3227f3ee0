/**
 * One day in three sections: all-day events, timed events with start-time drop zones, and project tasks. A crowded
 * day holds hundreds of each, so each section draws only the cards the window can show.
 */
import { Plus } from "lucide-react";
import type { CalendarEvent, CalendarProjectTask } from "@/records/calendar";
import { formatClockTime, formatShortDate, weekdayLongName } from "@/features/calendar/lib/calendarDates";
import { useIsDropTarget } from "@/features/calendar/drag/dropTargetStore";
import { CALENDAR_DROP_TIMES, isTaskWorkDay } from "@/features/calendar/lib/calendarLayout";
import { CalendarEventCard } from "./CalendarEventChips";
import { CalendarTaskCard } from "./CalendarTaskCard";
import { CalendarDaySection, CalendarDragPreview, CalendarDropZone } from "./CalendarViewParts";
import { isDraggedOccurrence, type CalendarViewProps } from "./calendarViewProps";
import { WindowedItemList } from "./WindowedItemList";

// Card heights before the browser measures them, and the gap the sections keep between cards.
const EVENT_CARD_HEIGHT = 56;
const TASK_CARD_HEIGHT = 96;
const CARD_GAP = 8;

const taskKey = (task: CalendarProjectTask) => task.id;
const eventKey = (event: CalendarEvent) => event.occurrence?.occurrence_id ?? `${event.id}:${event.start_date}`;

export function CalendarDayView(props: CalendarViewProps & { day: string }) {
  const { day, data } = props;
  const events = (data?.calendar_events ?? []).filter((event) => event.start_date <= day && event.end_date >= day);
  const allDay = events.filter((event) => event.all_day);
  const timed = events.filter((event) => !event.all_day).sort((a, b) => (a.start_time ?? "").localeCompare(b.start_time ?? ""));
  const tasks = (data?.project_tasks ?? []).filter((task) => isTaskWorkDay(task, day));
  const dragging = props.draggedEvent !== null;
  const taskDrag = props.draggedProjectTask !== null || props.projectTaskResizePreview !== null;
  const cards = (list: CalendarEvent[]) => (
    <WindowedItemList items={list} keyOf={eventKey} estimatedHeight={EVENT_CARD_HEIGHT} gap={CARD_GAP}>
      {(event) => (
        <CalendarEventCard
          event={event}
          isDragging={isDraggedOccurrence(props.draggedEvent, event)}
          onClick={props.onEditEvent}
          onPointerStart={props.onEventPointerStart}
        />
      )}
    </WindowedItemList>
  );
  return (
    <div className="space-y-5" data-calendar-view="day">
      <div className="flex items-start justify-between gap-3">
        <div>
          <h3 className="text-lg font-semibold">{formatShortDate(day)}</h3>
          <p className="text-sm text-graphite">{weekdayLongName(day)}</p>
        </div>
        <button
          type="button"
          className="inline-flex items-center gap-1 rounded-md bg-pine px-3 py-1.5 text-sm text-white"
          onClick={() => props.onCreateEvent(day)}
        >
          <Plus aria-hidden size={14} /> New Event
        </button>
      </div>
      <CalendarDaySection title="All Day">
        <CalendarDropZone target={{ date: day, allDay: true }} draggingEvent={dragging}>
          {allDay.length === 0 ? <p className="text-sm text-graphite">No all-day events.</p> : cards(allDay)}
        </CalendarDropZone>
      </CalendarDaySection>
      <CalendarDaySection title="Timed">
        {timed.length > 0 && cards(timed)}
        {CALENDAR_DROP_TIMES.map((time) => (
          <CalendarDropZone key={time} target={{ date: day, startTime: time }} draggingEvent={dragging}>
            <p className="flex justify-between text-xs text-graphite">
              <span>{formatClockTime(time)}</span>
              <span>Drop here to set start time</span>
            </p>
          </CalendarDropZone>
        ))}
      </CalendarDaySection>
      <CalendarDaySection title="Project Tasks">
        <div data-calendar-drop-date={day} data-calendar-drop-kind="date" className="space-y-2">
          {taskDrag && <TaskDropPreview day={day} resizing={props.projectTaskResizePreview !== null} />}
          {tasks.length === 0 && (
            <p className="rounded-md border border-dashed border-ink/15 p-3 text-sm text-graphite">No project tasks.</p>
          )}
          {tasks.length > 0 && (
            <WindowedItemList items={tasks} keyOf={taskKey} estimatedHeight={TASK_CARD_HEIGHT} gap={CARD_GAP}>
              {(task) => (
                <CalendarTaskCard
                  task={task}
                  workDate={day}
                  onPointerStart={props.onProjectTaskPointerStart}
                  onOpen={props.onOpenProjectTask}
                  onUnlock={props.onUnlockProjectTask}
                  isUnlocking={props.unlockingProjectTaskIds.has(task.id)}
                  isScheduling={props.schedulingProjectTaskIds.has(task.id)}
                />
              )}
            </WindowedItemList>
          )}
          {props.draggedProjectTask && <span className="sr-only">Move or resize project task to this date</span>}
        </div>
      </CalendarDaySection>
    </div>
  );
}

/** The task drop preview of the day, shown while the day is the drop target of a task drag. */
function TaskDropPreview({ day, resizing }: { day: string; resizing: boolean }) {
  if (!useIsDropTarget(day)) return null;
  return <CalendarDragPreview label={resizing ? `Finish: ${formatShortDate(day)}` : "Drop project task here"} />;
}
