/**
 * The multi-day bars over one week row, drawn lane by lane where the window can
 * show them. A crowded month stacks hundreds of lanes in a row (each 31 px high,
 * the room the row's cells keep above their own items), so only the lanes in and
 * near sight are drawn: the row costs a screenful of bars whatever the range holds.
 */
import { memo, useMemo } from "react";
import { useWindowListVirtualizer } from "@/lib/windowListVirtualizer";
import type { layoutEventBars, layoutTaskBars } from "@/features/calendar/lib/calendarLayout";
import { CalendarEventChip } from "./CalendarEventChips";
import { CalendarTaskCard } from "./CalendarTaskCard";
import { isDraggedOccurrence, type CalendarViewProps } from "./calendarViewProps";

export const LANE_HEIGHT = 31;
// Lanes drawn beyond each edge of the window (about 250 px), so a scroll meets drawn bars.
const OVERSCAN_LANES = 8;

type EventBar = ReturnType<typeof layoutEventBars>[number];
type TaskSegment = ReturnType<typeof layoutTaskBars>[number];

export interface WeekRowBarsProps {
  props: CalendarViewProps & { showProjectName: boolean };
  row: string[];
  eventBars: EventBar[];
  taskSegments: TaskSegment[];
  taskLanes: number;
  eventLanes: number;
}

interface Lane {
  tasks: TaskSegment[];
  events: EventBar[];
}

/** The bars of each lane: task lanes first, event lanes below them; hidden segments keep lane 0. */
function groupLanes(taskSegments: TaskSegment[], eventBars: EventBar[], taskLanes: number, eventLanes: number): Lane[] {
  const hasHidden = taskSegments.some((segment) => segment.hidden);
  const count = Math.max(taskLanes + eventLanes, hasHidden ? 1 : 0);
  const lanes: Lane[] = Array.from({ length: count }, () => ({ tasks: [], events: [] }));
  for (const segment of taskSegments) lanes[segment.hidden ? 0 : segment.lane].tasks.push(segment);
  for (const bar of eventBars) lanes[taskLanes + bar.lane].events.push(bar);
  return lanes;
}

const columnsOf = (row: string[], start: string, finish: string) => ({
  gridColumnStart: row.indexOf(start) + 1,
  gridColumnEnd: row.indexOf(finish) + 2,
});

interface BarLaneProps {
  lane: Lane;
  top: number;
  row: string[];
  props: WeekRowBarsProps["props"];
}

function BarLaneContent({ lane, top, row, props }: BarLaneProps) {
  const previewId = props.projectTaskResizePreview?.task.id;
  return (
    <div className="absolute inset-x-0 grid grid-cols-7 px-0.5" style={{ top }}>
      {lane.tasks.map((segment) => (
        <div
          key={`task-${segment.task.id}-${segment.start}`}
          data-calendar-task-id={segment.task.id}
          data-calendar-task-start={segment.start}
          data-calendar-task-finish={segment.finish}
          data-resize-preview={segment.task.id === previewId ? (segment.hidden ? "removed" : "range") : undefined}
          className={`row-start-1 ${segment.hidden ? "invisible" : "pointer-events-auto min-w-0 px-0.5"}`}
          style={columnsOf(row, segment.start, segment.finish)}
        >
          <CalendarTaskCard
            task={segment.task}
            compact
            titleOnly
            showProjectName={props.showProjectName}
            workDate={segment.start}
            isResizing={segment.task.id === previewId}
            onPointerStart={props.onProjectTaskPointerStart}
            onOpen={props.onOpenProjectTask}
            onUnlock={props.onUnlockProjectTask}
            isUnlocking={props.unlockingProjectTaskIds.has(segment.task.id)}
            isScheduling={props.schedulingProjectTaskIds.has(segment.task.id)}
          />
        </div>
      ))}
      {lane.events.map((bar) => (
        <div
          key={`event-${bar.event.occurrence?.occurrence_id ?? bar.event.id}-${bar.start}`}
          data-calendar-event-id={bar.event.id}
          data-calendar-event-start={bar.start}
          data-calendar-event-finish={bar.finish}
          className="pointer-events-auto row-start-1 min-w-0 px-0.5"
          style={columnsOf(row, bar.start, bar.finish)}
        >
          <CalendarEventChip
            event={bar.event}
            isDragging={isDraggedOccurrence(props.draggedEvent, bar.event)}
            onClick={props.onEditEvent}
            onPointerStart={props.onEventPointerStart}
          />
        </div>
      ))}
    </div>
  );
}

// Scrolling draws the overlay again; a lane already drawn stays as it is.
const BarLane = memo(BarLaneContent);

export function WeekRowBars({ props, row, eventBars, taskSegments, taskLanes, eventLanes }: WeekRowBarsProps) {
  const lanes = useMemo(
    () => groupLanes(taskSegments, eventBars, taskLanes, eventLanes),
    [taskSegments, eventBars, taskLanes, eventLanes],
  );
  const bars = useWindowListVirtualizer<HTMLDivElement>({
    count: lanes.length,
    estimatedHeight: LANE_HEIGHT,
    overscan: OVERSCAN_LANES,
    fixedHeight: true,
  });
  return (
    <div
      ref={bars.listRef}
      data-calendar-week-dates={row.join(",")}
      className="pointer-events-none absolute inset-x-0 top-8 sm:top-9"
      style={{ height: lanes.length * LANE_HEIGHT }}
    >
      {bars.entries.map((entry) => (
        <BarLane key={entry.index} lane={lanes[entry.index]} top={bars.offsetOf(entry)} row={row} props={props} />
      ))}
    </div>
  );
}
