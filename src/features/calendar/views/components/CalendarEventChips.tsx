/** The event chip of the grid and the event card of the day view and the agenda, in their coloured frame. */
import type { PointerEvent as ReactPointerEvent, ReactNode } from "react";
import { isPrimaryButtonPress } from "@/lib/pointerDrag";
import type { CalendarEvent } from "@/records/calendar";
import { eventColorStyle } from "@/features/calendar/lib/calendarColors";
import { isSeriesOccurrence } from "@/features/calendar/lib/dailyAgenda";
import { formatEventTimes } from "@/features/calendar/lib/eventTimes";
import { chipIconOf, type ChipIconName } from "./chipIcons";
import { useEventLock } from "./eventLock";
import type { EventPointerStart } from "../../drag/pointerStarts";

const UNSELECTABLE = "select-none touch-none";

function cancelNativeDrag(event: { preventDefault: () => void }) {
  event.preventDefault();
}

function handlePress(onPointerStart: EventPointerStart | undefined, event: CalendarEvent, resize: boolean) {
  return (pointer: ReactPointerEvent<HTMLElement>) => {
    if (!isPrimaryButtonPress(pointer) || !onPointerStart) return;
    pointer.preventDefault();
    pointer.stopPropagation();
    pointer.currentTarget.setPointerCapture?.(pointer.pointerId);
    onPointerStart(event, pointer, resize);
  };
}

export function CalendarEventFrame({
  event,
  onPointerStart,
  children,
}: {
  event: CalendarEvent;
  onPointerStart?: EventPointerStart;
  children: ReactNode;
}) {
  const lock = useEventLock();
  const locked = event.is_schedule_locked;
  const withHandles = !locked && !event.is_completed;
  const iconButton = (name: ChipIconName, extra = "") => ({
    className: `flex shrink-0 items-center px-0.5 opacity-80 hover:opacity-100 ${extra} ${chipIconOf(name)}`,
  });
  return (
    <div
      className={`flex min-w-0 items-stretch rounded border border-l-4 ${UNSELECTABLE}`}
      style={eventColorStyle(event)}
      data-event-locked={locked ? "" : undefined}
      onDragStart={cancelNativeDrag}
    >
      {withHandles && (
        <button
          type="button"
          aria-label={`Move event ${event.title}`}
          {...iconButton("grip", "cursor-grab")}
          onPointerDown={handlePress(onPointerStart, event, false)}
          onClick={(click) => click.stopPropagation()}
        />
      )}
      {children}
      {withHandles && (
        <button
          type="button"
          aria-label={`Resize event ${event.title}`}
          {...iconButton("resize", "cursor-ew-resize")}
          onPointerDown={handlePress(onPointerStart, event, true)}
          onClick={(click) => click.stopPropagation()}
        />
      )}
      {!event.is_completed && (
        <button
          type="button"
          aria-label={`${locked ? "Unlock" : "Lock"} event ${event.title}`}
          {...iconButton(locked ? "locked" : "unlocked")}
          disabled={lock.busy}
          onClick={(click) => {
            click.stopPropagation();
            lock.toggle(event);
          }}
        />
      )}
    </div>
  );
}

interface EventPieceProps {
  event: CalendarEvent;
  isDragging?: boolean;
  onClick: (event: CalendarEvent) => void;
  onPointerStart?: EventPointerStart;
}

function bodyPress(onPointerStart: EventPointerStart | undefined, event: CalendarEvent) {
  return (pointer: ReactPointerEvent<HTMLElement>) => {
    if (isPrimaryButtonPress(pointer) && onPointerStart) onPointerStart(event, pointer, false);
  };
}

export function CalendarEventChip({ event, isDragging = false, onClick, onPointerStart }: EventPieceProps) {
  return (
    <CalendarEventFrame event={event} onPointerStart={onPointerStart}>
      <button
        type="button"
        className={`block min-w-0 flex-1 truncate px-1 text-left text-xs leading-5 ${event.is_completed ? "line-through" : ""} ${
          isDragging ? "scale-95 opacity-50" : ""
        }`}
        onPointerDown={bodyPress(onPointerStart, event)}
        onClick={(click) => {
          click.stopPropagation();
          onClick(event);
        }}
      >
        {event.title}
      </button>
    </CalendarEventFrame>
  );
}

export function CalendarEventCard({ event, isDragging = false, onClick, onPointerStart }: EventPieceProps) {
  return (
    <CalendarEventFrame event={event} onPointerStart={onPointerStart}>
      <button
        type="button"
        className={`block min-w-0 flex-1 px-2 py-1.5 text-left text-sm ${isDragging ? "opacity-50" : ""}`}
        onPointerDown={bodyPress(onPointerStart, event)}
        onClick={(click) => {
          click.stopPropagation();
          onClick(event);
        }}
      >
        <span className="flex items-center gap-2">
          <span className={`min-w-0 truncate font-medium ${event.is_completed ? "line-through" : ""}`}>{event.title}</span>
          {isSeriesOccurrence(event) && <span className="rounded border border-current px-1 text-[10px] uppercase">Series</span>}
        </span>
        <span className="block text-xs opacity-90">{event.all_day ? "All day" : formatEventTimes(event)}</span>
        {event.notes && <span className="block truncate text-xs opacity-80">{event.notes}</span>}
      </button>
    </CalendarEventFrame>
  );
}
