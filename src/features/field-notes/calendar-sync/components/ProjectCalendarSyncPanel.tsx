import { useMemo } from "react";
import { CalendarSync } from "lucide-react";
import { formSelectClass, primaryButtonClass, secondaryButtonClass } from "@/components/form";
import type { Business } from "@/records/businesses";
import { groupCalendarDestinations } from "@/features/calendar/sync/calendarSynchronization";
import type { Project, ProjectItem } from "@/records/projects";
import { formatSyncTime } from "../hooks/projectCalendarActions";
import type { ProjectCalendarSync } from "../hooks/useProjectCalendarSync";
import { countPendingCalendarChanges } from "../lib/projectCalendarEvents";

export interface ProjectCalendarSyncPanelProps {
  project: Project;
  items: readonly ProjectItem[];
  business: Business | undefined;
  archivedMode: boolean;
  calendar: ProjectCalendarSync;
}

/** The destination of the project's business, the sync button, what is pending and the last outcome. */
export function ProjectCalendarSyncPanel({ project, items, business, archivedMode, calendar }: ProjectCalendarSyncPanelProps) {
  const destinationId = business?.apple_calendar_id ?? null;
  const pending = useMemo(
    () =>
      countPendingCalendarChanges(
        project,
        items,
        destinationId,
        business?.timezone,
        business?.work_days,
        business?.hours_per_workday,
      ),
    [project, items, destinationId, business?.timezone, business?.work_days, business?.hours_per_workday],
  );
  const loaded = business && calendar.destinations?.businessId === business.id ? calendar.destinations.list : null;
  const groups = useMemo(() => (loaded ? groupCalendarDestinations(loaded) : []), [loaded]);
  const stored = destinationId ?? "";
  const unavailable = loaded !== null && stored !== "" && !loaded.some((entry) => entry.id === stored);
  const syncing = calendar.syncingProject === project.id;
  const status = calendar.status?.projectId === project.id ? calendar.status.text : null;

  return (
    <div className="flex flex-col gap-2 border-t border-ink/10 pt-3">
      <div className="flex flex-wrap items-end gap-2">
        {business && loaded ? (
          <label className="flex flex-col gap-1 text-sm font-medium text-graphite">
            Calendar Synchronization
            <select
              aria-label={`${business.name} calendar destination`}
              className={formSelectClass}
              disabled={calendar.isChoosing}
              value={stored}
              onChange={(event) => void calendar.choose(project, business, event.target.value)}
            >
              <option value="">Choose Calendar</option>
              {unavailable && (
                <option value={stored} disabled>
                  {`${business.apple_calendar_name || "Assigned Calendar"} (unavailable)`}
                </option>
              )}
              {groups.map((group) => (
                <optgroup key={group.label} label={group.label}>
                  {group.calendars.map((entry) => (
                    <option key={entry.id} value={entry.id}>
                      {entry.title}
                    </option>
                  ))}
                </optgroup>
              ))}
            </select>
          </label>
        ) : (
          business && (
            <button
              type="button"
              className={secondaryButtonClass}
              disabled={calendar.isLoading}
              onClick={() => void calendar.load(project, business)}
            >
              Calendar: {business.apple_calendar_name || "Choose"}
            </button>
          )
        )}
        <button
          type="button"
          className={primaryButtonClass}
          disabled={calendar.syncingProject !== null || archivedMode}
          onClick={() => void calendar.sync(project, items)}
        >
          <CalendarSync aria-hidden="true" className="h-4 w-4" />
          {syncing ? "Syncing…" : "Sync Timeline Tasks"}
        </button>
      </div>
      <p className="text-sm text-graphite">
        {`${pending} calendar task or cleanup changes pending`}
        {project.calendar_synced_at ? ` • Last synced ${formatSyncTime(project.calendar_synced_at)}` : ""}
      </p>
      {status && (
        <p role="status" aria-label="Calendar status" className="text-sm text-graphite">
          {status}
        </p>
      )}
    </div>
  );
}
