/**
 * The side column without an open editor: every item of the selected date. A
 * crowded day lists hundreds of items, so only those the window can show are
 * drawn, each where the whole list would put it.
 */
import { Plus } from "lucide-react";
import type { CalendarEvent, CalendarProjectTask } from "@/records/calendar";
import { DEFAULT_LEAD_COLOR, leadColorStyle } from "@/features/calendar/lib/calendarColors";
import { formatShortDate } from "@/features/calendar/lib/calendarDates";
import type { AgendaEntry } from "@/features/calendar/lib/dailyAgenda";
import type { EventPointerStart, TaskPointerStart } from "../../drag/pointerStarts";
import { CalendarEventCard } from "./CalendarEventChips";
import { CalendarTaskCard } from "./CalendarTaskCard";
import { isDraggedOccurrence } from "./calendarViewProps";
import { WindowedItemList } from "./WindowedItemList";

export interface DailyAgendaProps {
  date: string;
  agendaItems: AgendaEntry[];
  draggedEvent: CalendarEvent | null;
  onEditEvent: (event: CalendarEvent) => void;
  onEventPointerStart?: EventPointerStart;
  onCreateEvent: () => void;
  onProjectTaskPointerStart?: TaskPointerStart;
  onOpenProjectTask: (task: CalendarProjectTask) => void;
  onUnlockProjectTask?: (task: CalendarProjectTask) => void;
  unlockingProjectTaskIds: ReadonlySet<number>;
  schedulingProjectTaskIds: ReadonlySet<number>;
  onOpenLead: (leadId: number) => void;
}

// An item's height with its group line before the browser measures it, and the gap between items.
const ESTIMATED_ITEM_HEIGHT = 76;
const ITEM_GAP = 8;
const agendaKey = (entry: AgendaEntry) => entry.key;

const GROUP = "block text-[11px] font-semibold tracking-wide uppercase";

function AgendaRow({ entry, props }: { entry: AgendaEntry; props: DailyAgendaProps }) {
  if (entry.kind === "lead") {
    return (
      <button
        type="button"
        className="block w-full rounded-md border px-3 py-2 text-left"
        style={leadColorStyle(entry.displayColor || DEFAULT_LEAD_COLOR)}
        onClick={() => props.onOpenLead(entry.id)}
      >
        <span className={GROUP}>{entry.group}</span>
        <span className="block text-sm font-medium">{entry.title}</span>
        {entry.subtitle && <span className="block text-xs">{entry.subtitle}</span>}
      </button>
    );
  }
  if (entry.kind === "project_task") {
    return (
      <div>
        <span className={`${GROUP} text-graphite`}>{entry.group}</span>
        <CalendarTaskCard
          task={entry.projectTask}
          workDate={props.date}
          onPointerStart={props.onProjectTaskPointerStart}
          onOpen={props.onOpenProjectTask}
          onUnlock={props.onUnlockProjectTask}
          isUnlocking={props.unlockingProjectTaskIds.has(entry.projectTask.id)}
          isScheduling={props.schedulingProjectTaskIds.has(entry.projectTask.id)}
        />
      </div>
    );
  }
  return (
    <div>
      <span className={`${GROUP} text-graphite`}>{entry.group}</span>
      <CalendarEventCard
        event={entry.calendarEvent}
        isDragging={isDraggedOccurrence(props.draggedEvent, entry.calendarEvent)}
        onClick={props.onEditEvent}
        onPointerStart={props.onEventPointerStart}
      />
    </div>
  );
}

function AgendaList(props: DailyAgendaProps) {
  return (
    <WindowedItemList items={props.agendaItems} keyOf={agendaKey} estimatedHeight={ESTIMATED_ITEM_HEIGHT} gap={ITEM_GAP}>
      {(entry) => <AgendaRow entry={entry} props={props} />}
    </WindowedItemList>
  );
}

export function DailyAgenda(props: DailyAgendaProps) {
  return (
    <section aria-labelledby="daily-agenda-heading" className="space-y-3 rounded-lg border border-ink/15 bg-surface p-4">
      <div className="flex items-start justify-between gap-3">
        <div>
          <h2 id="daily-agenda-heading" className="text-lg font-semibold">
            Daily Agenda
          </h2>
          <p className="text-sm text-graphite">{formatShortDate(props.date)}</p>
        </div>
        <button
          type="button"
          aria-label="New event"
          className="flex size-9 items-center justify-center rounded-md border border-ink/15"
          onClick={props.onCreateEvent}
        >
          <Plus aria-hidden size={16} />
        </button>
      </div>
      {props.agendaItems.length === 0 ? <p className="text-sm text-graphite">Nothing scheduled</p> : <AgendaList {...props} />}
    </section>
  );
}
