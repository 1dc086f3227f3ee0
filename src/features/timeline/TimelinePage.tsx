import { useCallback, useMemo, useState } from "react";
import { PageFrame } from "@/components/PageFrame";
import { ErrorNotice, formButtonClass } from "@/components/form";
import { useBusinesses } from "@/records/businesses";
import { DEFAULT_TIMELINE_FILTERS, useTimelineEvents, type TimelineFilters as Filters } from "./api/timelineApi";
import { NoteForm } from "./components/NoteForm";
import { TimelineFilters } from "./components/TimelineFilters";
import { Period, type BusinessLookup } from "./components/TimelineHistory";
import { groupTimelineEvents } from "./lib/groupTimelineEvents";

const BUSINESSES_STALE_MS = 60_000;

const toggled = (set: ReadonlySet<string>, key: string) => {
  const next = new Set(set);
  if (next.has(key)) next.delete(key);
  else next.add(key);
  return next;
};

/** The completed history, newest first by period and day, with filters and historical notes. */
export function TimelinePage() {
  const [filters, setFilters] = useState<Filters>(DEFAULT_TIMELINE_FILTERS);
  const [openPeriods, setOpenPeriods] = useState<ReadonlySet<string>>(() => new Set(["today"]));
  const [closedDays, setClosedDays] = useState<ReadonlySet<string>>(() => new Set());
  const timeline = useTimelineEvents(filters);
  const businessList = useBusinesses({ staleTime: BUSINESSES_STALE_MS });

  const businesses: BusinessLookup = useMemo(
    () => new Map((businessList.data?.businesses ?? []).map((business) => [business.id, business])),
    [businessList.data],
  );
  const pages = timeline.data?.pages;
  const periods = useMemo(() => groupTimelineEvents(pages?.flatMap((page) => page.items) ?? []), [pages]);
  const total = pages?.[0]?.total ?? 0;

  const togglePeriod = useCallback((key: string) => setOpenPeriods((current) => toggled(current, key)), []);
  const toggleDay = useCallback((key: string) => setClosedDays((current) => toggled(current, key)), []);

  return (
    <PageFrame
      title="Completed History"
      titleAccessory={
        <span className="rounded-lg border border-ink/10 bg-surface px-3 py-1 text-sm text-graphite">
          Matching events <strong className="text-ink">{total}</strong>
        </span>
      }
    >
      <div className="grid gap-4 lg:grid-cols-[minmax(0,2fr)_minmax(0,1fr)]">
        <div className="space-y-4 lg:order-2">
          <TimelineFilters filters={filters} onChange={setFilters} />
          <NoteForm />
        </div>
        <section aria-label="Timeline" className="space-y-3 lg:order-1">
          {timeline.isError && (
            <ErrorNotice>
              <p>Timeline could not load.</p>
            </ErrorNotice>
          )}
          <div>
            <h2 className="text-lg font-semibold text-ink">Timeline</h2>
            <p className="text-sm text-graphite">Completed history, newest first.</p>
          </div>
          {timeline.isPending && !timeline.isError ? (
            <p role="status" className="text-sm text-graphite">
              Loading timeline
            </p>
          ) : periods.length === 0 && !timeline.isError ? (
            <p className="text-sm text-graphite">No completed history matches these filters.</p>
          ) : (
            periods.map((period) => (
              <Period
                key={period.key}
                period={period}
                open={openPeriods.has(period.key)}
                onToggle={togglePeriod}
                closedDays={closedDays}
                onToggleDay={toggleDay}
                businesses={businesses}
              />
            ))
          )}
          {timeline.hasNextPage && (
            <button
              type="button"
              disabled={timeline.isFetchingNextPage}
              onClick={() => void timeline.fetchNextPage()}
              className={formButtonClass}
            >
              {timeline.isFetchingNextPage ? "Loading more…" : "Load older history"}
            </button>
          )}
        </section>
      </div>
    </PageFrame>
  );
}
