import { useMemo } from "react";
import { CalendarSync, RefreshCw } from "lucide-react";
import { groupCalendarDestinations } from "@/features/calendar/sync/calendarSynchronization";
import type { LeadCalendarSync } from "../hooks/useLeadCalendarSync";

/**
 * The header's calendar controls: the primary business's destination (a
 * button until the destinations are loaded, then the grouped selector) and
 * "Sync Lead Calendar" with the pending count.
 */
export function LeadCalendarControls({ sync }: { sync: LeadCalendarSync }) {
  const { business, destinations } = sync;
  const groups = useMemo(() => groupCalendarDestinations(destinations), [destinations]);
  const stored = business?.apple_calendar_id ?? "";
  const unavailable = stored !== "" && !destinations.some((destination) => destination.id === stored);

  return (
    <>
      {business && !sync.selectorOpen && (
        <button type="button" onClick={() => void sync.openDestinations()}>
          <CalendarSync aria-hidden="true" className="h-4 w-4" />
          Calendar: {business.apple_calendar_name || "Choose"}
        </button>
      )}
      {business && sync.selectorOpen && (
        <label className="flex items-center gap-2 text-sm">
          <span>Calendar Synchronization</span>
          <select
            data-header-control=""
            aria-label={`${business.name} calendar destination`}
            value={stored}
            disabled={sync.savingDestination || sync.running}
            onChange={(event) => void sync.chooseLeadCalendarDestination(event.target.value)}
          >
            <option value="" disabled>
              Choose Calendar
            </option>
            {unavailable && (
              <option value={stored} disabled>
                {`${business.apple_calendar_name || "Selected Calendar"} (unavailable)`}
              </option>
            )}
            {groups.map((group) => (
              <optgroup key={group.label} label={group.label}>
                {group.calendars.map((calendar) => (
                  <option key={calendar.id} value={calendar.id}>
                    {calendar.title}
                  </option>
                ))}
              </optgroup>
            ))}
          </select>
        </label>
      )}
      <button type="button" disabled={sync.running || sync.loading} onClick={() => void sync.syncLeadCalendar()}>
        <RefreshCw aria-hidden="true" className={`h-4 w-4 ${sync.running ? "animate-spin" : ""}`} />
        {sync.running ? "Syncing…" : `Sync Lead Calendar${sync.pending > 0 ? ` (${sync.pending})` : ""}`}
      </button>
    </>
  );
}
