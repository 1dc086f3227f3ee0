/** The calendar's title row: the shown period, the view buttons, and previous, today and next. */
import { CalendarDays, ChevronLeft, ChevronRight } from "lucide-react";
import type { CalendarView } from "@/lib/userPreferencesStorage";
import { calendarTitle } from "../lib/calendarDates";

const VIEWS: CalendarView[] = ["month", "week", "day"];

export interface CalendarToolbarProps {
  view: CalendarView;
  cursorDate: string;
  onSwitchView(view: CalendarView): void;
  onStep(direction: 1 | -1): void;
  onToday(): void;
}

export function CalendarToolbar({ view, cursorDate, onSwitchView, onStep, onToday }: CalendarToolbarProps) {
  return (
    <div data-page-header="" className="flex flex-wrap items-center gap-3">
      <h2 className="flex min-w-0 flex-1 items-center gap-2 text-xl font-semibold">
        <CalendarDays aria-hidden size={20} />
        <span>{calendarTitle(view, cursorDate)}</span>
      </h2>
      <div role="group" aria-label="Calendar view" className="flex gap-1">
        {VIEWS.map((entry) => (
          <button
            key={entry}
            type="button"
            aria-pressed={view === entry}
            className={`rounded-md px-3 py-1.5 text-sm capitalize ${view === entry ? "bg-ink text-surface" : "border border-ink/15"}`}
            onClick={() => onSwitchView(entry)}
          >
            {entry}
          </button>
        ))}
      </div>
      <div className="flex gap-1">
        <button type="button" aria-label="Previous" className="rounded-md border border-ink/15 p-2" onClick={() => onStep(-1)}>
          <ChevronLeft aria-hidden size={16} />
        </button>
        <button type="button" className="rounded-md border border-ink/15 px-3 py-1.5 text-sm" onClick={onToday}>
          Today
        </button>
        <button type="button" aria-label="Next" className="rounded-md border border-ink/15 p-2" onClick={() => onStep(1)}>
          <ChevronRight aria-hidden size={16} />
        </button>
      </div>
    </div>
  );
}
