import { memo } from "react";
import { ChevronDown } from "lucide-react";
import type { BadgeBusiness } from "@/components/BusinessBadge";
import type { TimelineDay, TimelinePeriod } from "../lib/groupTimelineEvents";
import { businessIdOfEvent } from "../lib/eventDetails";
import { EventCard } from "./EventCard";

export type BusinessLookup = ReadonlyMap<number, BadgeBusiness>;

const Day = memo(function Day({
  day,
  open,
  onToggle,
  businesses,
}: {
  day: TimelineDay;
  open: boolean;
  onToggle: (key: string) => void;
  businesses: BusinessLookup;
}) {
  return (
    <div className="space-y-2">
      <button
        type="button"
        aria-expanded={open}
        onClick={() => onToggle(day.key)}
        className="flex w-full flex-wrap items-baseline gap-x-3 text-left"
      >
        <span className="text-sm font-semibold text-ink">{day.label}</span>
        <span data-preserve-case="" className="text-xs text-graphite">
          {day.summary}
        </span>
      </button>
      {open &&
        day.events.map((event) => {
          const businessId = businessIdOfEvent(event);
          return (
            <EventCard
              key={event.id}
              event={event}
              business={businessId === null ? null : (businesses.get(businessId) ?? null)}
            />
          );
        })}
    </div>
  );
});

export interface PeriodProps {
  period: TimelinePeriod;
  open: boolean;
  onToggle: (key: string) => void;
  closedDays: ReadonlySet<string>;
  onToggleDay: (key: string) => void;
  businesses: BusinessLookup;
}

export const Period = memo(function Period({ period, open, onToggle, closedDays, onToggleDay, businesses }: PeriodProps) {
  return (
    <section aria-label={period.label} className="space-y-3 rounded-xl border border-ink/10 bg-surface p-3">
      <button
        type="button"
        aria-expanded={open}
        onClick={() => onToggle(period.key)}
        className="flex w-full items-center gap-2 text-left"
      >
        <ChevronDown aria-hidden="true" className={`h-4 w-4 text-graphite transition-transform ${open ? "" : "-rotate-90"}`} />
        <span className="flex-1 font-semibold text-ink">{period.label}</span>
        <span
          data-preserve-case=""
          className="text-sm text-graphite"
        >{`${period.count} ${period.count === 1 ? "event" : "events"}`}</span>
      </button>
      {open &&
        period.days.map((day) => (
          <Day key={day.key} day={day} open={!closedDays.has(day.key)} onToggle={onToggleDay} businesses={businesses} />
        ))}
    </section>
  );
});
