/**
 * The month and week grid: weekday header, week rows of day cells, and the bars
 * of multi-day items over each row. While a drag moves over the grid only the
 * day cells and outlines the drop target enters or leaves draw again: they read
 * it from the page's drop-target store, the rows do not.
 */
import { memo, useMemo, useRef, type CSSProperties } from "react";
import { normalizeCalendarRange, type CalendarLeadFollowUp, type CalendarEvent, type CalendarRange } from "@/records/calendar";
import { weakMemo } from "@/lib/weakMemo";
import { formatShortDate } from "@/features/calendar/lib/calendarDates";
import { layoutTaskBars, type TaskResizePreview } from "@/features/calendar/lib/calendarLayout";
import { gridRowItems, type GridRowItems } from "@/features/calendar/lib/gridRowItems";
import { CalendarEventChip } from "./CalendarEventChips";
import { CalendarLeadChip } from "./CalendarLeadChip";
import { useIsDropTarget } from "@/features/calendar/drag/dropTargetStore";
import { CalendarDragPreview } from "./CalendarViewParts";
import { isDraggedOccurrence, type CalendarViewProps } from "./calendarViewProps";
import { useNearViewport } from "../hooks/useNearViewport";
import { LANE_HEIGHT, WeekRowBars } from "./WeekRowBars";

const WEEKDAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"];
// A day cell's least height (its min-height class), the room of its padding and date, and the least room
// an item chip and the "+N more" line take with the gap before them.
const CELL_MIN_HEIGHT = { compact: 132, full: 220 };
const CELL_TOP_ROOM = 8 + 24;
const CHIP_ROOM = 22 + 4;
const MORE_ROOM = 16 + 4;

/** How many items a day cell shows before "+N more". */
const cellLimit = (compact: boolean) => (compact ? 3 : 5);

/** The room above a cell's own items: its bars' lanes, or a small gap without any. */
const headingMarginOf = (laneCount: number) => (laneCount > 0 ? 4 : 8) + LANE_HEIGHT * laneCount;

// A cell's column as a class rather than a style of its own: cells and their dates with the same classes share
// their worked-out style, which a crowded month's first drawing feels.
const COLUMN_CLASSES = ["col-start-1", "col-start-2", "col-start-3", "col-start-4", "col-start-5", "col-start-6", "col-start-7"];

export interface CalendarGridProps extends CalendarViewProps {
  view: "month" | "week";
  days: string[];
  cursorDate: string;
  selectedDate: string;
  today: string;
  onSelectDate: (date: string) => void;
  onOpenLead: (leadId: number) => void;
  showProjectName: boolean;
}

export interface CalendarDayCellProps {
  day: string;
  compact: boolean;
  column: number;
  isSelected: boolean;
  isToday: boolean;
  isCurrentMonth: boolean;
  isDropTarget: boolean;
  dragPreviewLabel: string | null;
  events: readonly CalendarEvent[];
  leadFollowUps: readonly CalendarLeadFollowUp[];
  draggedEvent: CalendarEvent | null;
  onSelectDate: (date: string) => void;
  onEditEvent: (event: CalendarEvent) => void;
  onEventPointerStart: CalendarViewProps["onEventPointerStart"];
  onOpenLead: (leadId: number) => void;
}

export function CalendarDayCell(props: CalendarDayCellProps) {
  const { day, compact, isSelected, isToday, isCurrentMonth, isDropTarget, events, leadFollowUps } = props;
  const limit = cellLimit(compact);
  const shownEvents = events.slice(0, limit);
  const shownLeads = leadFollowUps.slice(0, Math.max(0, limit - shownEvents.length));
  const overflow = events.length + leadFollowUps.length - limit;
  return (
    // The cell holds the buttons of its items, so it is no button itself: its day number is the button that chooses the
    // day, and a click anywhere else in the cell chooses it too.
    <div
      data-calendar-date={day}
      data-calendar-drop-date={day}
      data-calendar-drop-kind="date"
      className={`${COLUMN_CLASSES[props.column]} row-start-1 flex cursor-pointer flex-col gap-1 border-r border-b border-ink/15 p-1 text-left ${compact ? "min-h-[132px]" : "min-h-[220px]"} ${
        isCurrentMonth ? "" : "opacity-50"
      } ${isDropTarget ? "bg-icon-accent/10" : ""}`}
      onClick={() => props.onSelectDate(day)}
    >
      <button
        type="button"
        aria-label={`View agenda for ${formatShortDate(day)}`}
        aria-current={isToday ? "date" : undefined}
        aria-pressed={isSelected}
        className={`mb-(--calendar-heading-margin) flex size-6 items-center justify-center rounded-full text-xs font-semibold focus-visible:outline-2 focus-visible:outline-icon-accent ${isToday ? "bg-pine text-white" : ""}`}
      >
        {Number(day.slice(8))}
      </button>
      {props.dragPreviewLabel && <CalendarDragPreview label={props.dragPreviewLabel} compact />}
      {shownEvents.map((event) => (
        <CalendarEventChip
          key={event.occurrence?.occurrence_id ?? `${event.id}:${event.start_date}`}
          event={event}
          isDragging={isDraggedOccurrence(props.draggedEvent, event)}
          onClick={props.onEditEvent}
          onPointerStart={props.onEventPointerStart}
        />
      ))}
      {shownLeads.map((followUp) => (
        <CalendarLeadChip key={`lead-${followUp.lead_id}-${followUp.due_on}`} followUp={followUp} onOpenLead={props.onOpenLead} />
      ))}
      {overflow > 0 && <span className="text-xs text-graphite">+{overflow} more</span>}
    </div>
  );
}

/** What a day cell shows while it is the drop target of the running drag. */
function dragPreviewLabel(props: CalendarGridProps, day: string): string | null {
  if (props.projectTaskResizePreview) return `Finish: ${formatShortDate(day)}`;
  if (props.draggedProjectTask) return "Drop project task here";
  if (props.draggedEvent) return "Drop to move event";
  return null;
}

type TargetedDayCellProps = Omit<CalendarDayCellProps, "isDropTarget" | "dragPreviewLabel"> & { dropLabel: string | null };

function TargetedDayCell({ dropLabel, ...props }: TargetedDayCellProps) {
  const isDropTarget = useIsDropTarget(props.day);
  return <CalendarDayCell {...props} isDropTarget={isDropTarget} dragPreviewLabel={isDropTarget ? dropLabel : null} />;
}

// A cell draws again only when its own drop target, selection or items change.
const MemoDayCell = memo(TargetedDayCell);

function DayOutlineContent({ day, isSelected, isToday }: { day: string; isSelected: boolean; isToday: boolean }) {
  const isDropTarget = useIsDropTarget(day);
  const outline = isDropTarget
    ? "outline-2 -outline-offset-2 outline-icon-accent"
    : isSelected
      ? "outline-2 -outline-offset-2 outline-pine"
      : isToday
        ? "outline-1 -outline-offset-1 outline-icon-accent/40"
        : "";
  return <div data-calendar-selected-outline={isSelected ? day : undefined} className={outline} />;
}

const DayOutline = memo(DayOutlineContent);

/** A week row's items: its day cells' own items, its multi-day event bars and task segments, and their lanes. */
interface RowLayout extends GridRowItems {
  taskSegments: ReturnType<typeof layoutTaskBars>;
  taskLanes: number;
  eventLanes: number;
}

interface WeekRowProps {
  props: CalendarGridProps;
  row: string[];
  layout: RowLayout;
  /** Where the row's top lies at the least, from the grid's top: the least heights of the rows above. */
  leastTop: number;
}

function CalendarWeekRowContent({ props, row, layout, leastTop }: WeekRowProps) {
  const data = props.data;
  const { dayItems, eventBars, taskSegments, taskLanes, eventLanes } = layout;
  const compact = props.view === "month";
  const cursorMonth = props.cursorDate.slice(0, 7);
  // The bars lie over the cells, which keep their room (the heading margin), so a row far below draws them later at no shift.
  const rowElement = useRef<HTMLDivElement>(null);
  const near = useNearViewport(rowElement, data !== undefined, leastTop);
  return (
    // The row sets its dates' margin, the room of its bars' lanes, for all its cells: they then carry no style of their own.
    <div
      ref={rowElement}
      className="relative grid grid-cols-7"
      style={{ "--calendar-heading-margin": `${headingMarginOf(taskLanes + eventLanes)}px` } as CSSProperties}
    >
      {row.map((day, column) => (
        <MemoDayCell
          key={day}
          day={day}
          compact={compact}
          column={column}
          isSelected={day === props.selectedDate}
          isToday={day === props.today}
          isCurrentMonth={day.slice(0, 7) === cursorMonth}
          dropLabel={dragPreviewLabel(props, day)}
          events={dayItems[column].events}
          leadFollowUps={dayItems[column].leads}
          draggedEvent={props.draggedEvent}
          onSelectDate={props.onSelectDate}
          onEditEvent={props.onEditEvent}
          onEventPointerStart={props.onEventPointerStart}
          onOpenLead={props.onOpenLead}
        />
      ))}
      {near && (taskSegments.length > 0 || eventBars.length > 0) && (
        <WeekRowBars
          props={props}
          row={row}
          eventBars={eventBars}
          taskSegments={taskSegments}
          taskLanes={taskLanes}
          eventLanes={eventLanes}
        />
      )}
      <div aria-hidden className="pointer-events-none absolute inset-0 grid grid-cols-7">
        {row.map((day) => (
          <DayOutline key={day} day={day} isSelected={day === props.selectedDate} isToday={day === props.today} />
        ))}
      </div>
    </div>
  );
}

/** A date of the grid as it concerns one row: itself when in the row, else null. */
const inRow = (row: string[], date: string | null) => (date !== null && row.includes(date) ? date : null);

const ROW_FIELDS = [
  "data",
  "view",
  "draggedEvent",
  "draggedProjectTask",
  "projectTaskResizePreview",
  "unlockingProjectTaskIds",
  "schedulingProjectTaskIds",
  "showProjectName",
] as const;

function sameRow(previous: WeekRowProps, next: WeekRowProps): boolean {
  const { row } = next;
  if (previous.row.join() !== row.join()) return false;
  if (previous.layout !== next.layout || previous.leastTop !== next.leastTop) return false;
  if (ROW_FIELDS.some((field) => previous.props[field] !== next.props[field])) return false;
  if (previous.props.cursorDate.slice(0, 7) !== next.props.cursorDate.slice(0, 7)) return false;
  return (["selectedDate", "today"] as const).every(
    (field) => inRow(row, previous.props[field]) === inRow(row, next.props[field]),
  );
}

// Rows get handlers that stay the same function and call the grid's latest ones, so a row that is not drawn again never keeps an old one.
const CalendarWeekRow = memo(CalendarWeekRowContent, sameRow);

type GridHandlers = Pick<
  CalendarGridProps,
  | "onCreateEvent"
  | "onEditEvent"
  | "onEventPointerStart"
  | "onProjectTaskPointerStart"
  | "onOpenProjectTask"
  | "onUnlockProjectTask"
  | "onSelectDate"
  | "onOpenLead"
>;

function useStableHandlers(props: CalendarGridProps): GridHandlers {
  const latest = useRef(props);
  latest.current = props;
  return useMemo(
    () => ({
      onCreateEvent: (date) => latest.current.onCreateEvent(date),
      onEditEvent: (event) => latest.current.onEditEvent(event),
      onEventPointerStart: (event, pointer, resize) => latest.current.onEventPointerStart?.(event, pointer, resize),
      onProjectTaskPointerStart: (task, pointer, mode) => latest.current.onProjectTaskPointerStart?.(task, pointer, mode),
      onOpenProjectTask: (task) => latest.current.onOpenProjectTask(task),
      onUnlockProjectTask: (task) => latest.current.onUnlockProjectTask?.(task),
      onSelectDate: (date) => latest.current.onSelectDate(date),
      onOpenLead: (leadId) => latest.current.onOpenLead(leadId),
    }),
    [],
  );
}

const laneCount = (lanes: number[]) => (lanes.length ? Math.max(...lanes) + 1 : 0);

function rowsOfDays(daysKey: string): string[][] {
  const days = daysKey.split(",");
  const rows: string[][] = [];
  for (let index = 0; index < days.length; index += 7) rows.push(days.slice(index, index + 7));
  return rows;
}

/** The grid before its range has come: empty weeks. */
const NO_RANGE = normalizeCalendarRange(null);

// Kept per range answer and weeks (the bars also per resize preview), so that a later visit with the same answer lays
// out no row again, and a resize's preview lays out only the task bars.
const keptRowItems = weakMemo((data: CalendarRange, daysKey: string) => gridRowItems(data, rowsOfDays(daysKey)));
const keptTaskSegments = weakMemo((data: CalendarRange, daysKey: string, preview: TaskResizePreview | null) =>
  rowsOfDays(daysKey).map((days) => layoutTaskBars(data.project_tasks, days, preview)),
);
const keptRowLayouts = weakMemo(
  (items: readonly GridRowItems[], segments: readonly ReturnType<typeof layoutTaskBars>[]): RowLayout[] =>
    items.map(({ eventBars, dayItems }, index) => ({
      eventBars,
      dayItems,
      taskSegments: segments[index],
      taskLanes: laneCount(segments[index].filter((segment) => !segment.hidden).map((segment) => segment.lane)),
      eventLanes: laneCount(eventBars.map((bar) => bar.lane)),
    })),
);

/**
 * Each row's items, worked out once per range answer (and resize preview), not at each drawing during a drag.
 * The grid holds them so that a row knows the least room the rows above it take, without measuring the page.
 */
function useRowLayouts(props: CalendarGridProps, daysKey: string): RowLayout[] {
  const { data, projectTaskResizePreview: preview } = props;
  const rangeData = data ?? NO_RANGE;
  return keptRowLayouts(keptRowItems(rangeData, daysKey), keptTaskSegments(rangeData, daysKey, preview));
}

export function CalendarGrid(gridProps: CalendarGridProps) {
  const handlers = useStableHandlers(gridProps);
  const props = { ...gridProps, ...handlers };
  const rows: string[][] = [];
  for (let index = 0; index < props.days.length; index += 7) rows.push(props.days.slice(index, index + 7));
  const layouts = useRowLayouts(props, props.days.join(","));
  const compact = props.view === "month";
  const leastTops: number[] = [];
  let top = 0;
  for (const layout of layouts) {
    leastTops.push(top);
    const itemsRoom = Math.max(
      ...layout.dayItems.map(({ events, leads }) => {
        const count = events.length + leads.length;
        const limit = cellLimit(compact);
        return Math.min(count, limit) * CHIP_ROOM + (count > limit ? MORE_ROOM : 0);
      }),
    );
    const cellMinHeight = compact ? CELL_MIN_HEIGHT.compact : CELL_MIN_HEIGHT.full;
    top += Math.max(cellMinHeight, CELL_TOP_ROOM + headingMarginOf(layout.taskLanes + layout.eventLanes) + itemsRoom);
  }
  return (
    <div className="overflow-hidden rounded-lg border-t border-l border-ink/15" data-calendar-view={props.view}>
      <div className="grid grid-cols-7 border-b border-ink/15 text-xs font-semibold text-graphite">
        {WEEKDAYS.map((name) => (
          <div key={name} className="border-r border-ink/15 px-2 py-1">
            {name}
          </div>
        ))}
      </div>
      {rows.map((row, index) => (
        <CalendarWeekRow key={row[0]} props={props} row={row} layout={layouts[index]} leastTop={leastTops[index]} />
      ))}
    </div>
  );
}
