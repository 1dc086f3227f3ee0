/**
 * A Monday-to-Sunday week of time entries in the business's zone: the rows of
 * the week, class-code filter and totals, and the details of one opened shift.
 * It filters and sums the entries it is given; it never asks the service.
 */
import { Fragment, useState } from "react";
import { formSelectClass } from "@/components/form";
import { addDays } from "@/lib/dates";
import type { TimeEntry } from "@/records/timekeeping";
import { formatClockTime } from "../lib/timeFormat";
import { formatBusinessDate, mondayOfWeek, workDateInZone } from "../lib/timesheetDates";
import { classKeyOf, classKeysOf, entriesOfWeek, entryHours, hoursOf } from "../lib/weekSummary";
import { ShiftDetails } from "./ShiftDetails";

export interface WeeklyTimesheetProps {
  entries: TimeEntry[];
  title?: string;
  timezone: string;
  onCorrect?: (entry: TimeEntry) => void;
  loading?: boolean;
}

const thisWeek = (zone: string) => mondayOfWeek(workDateInZone(new Date(), zone));
const shortDay = (date: string) => formatBusinessDate(date, { month: "short", day: "numeric" });
const weekButton = "min-h-11 min-w-11 rounded-lg border border-ink/20 px-3 text-sm font-semibold";

export function WeeklyTimesheet({ entries, title = "My Timesheet", timezone, onCorrect, loading = false }: WeeklyTimesheetProps) {
  const [week, setWeek] = useState(() => ({ zone: timezone, start: thisWeek(timezone) }));
  const [openedId, setOpenedId] = useState<number | null>(null);
  const [filter, setFilter] = useState<string | null>(null);
  // A new zone brings the view back to that zone's current week.
  if (week.zone !== timezone) setWeek({ zone: timezone, start: thisWeek(timezone) });
  const weekStart = week.zone === timezone ? week.start : thisWeek(timezone);

  const goTo = (start: string) => {
    setWeek({ zone: timezone, start });
    setFilter(null);
    setOpenedId(null);
  };
  const weekEntries = entriesOfWeek(entries, weekStart);
  const keys = classKeysOf(weekEntries);
  const shown = filter === null ? weekEntries : weekEntries.filter((entry) => classKeyOf(entry) === filter);
  const classified = weekEntries.some((entry) => entry.class_code);

  return (
    <section aria-label={title} className="space-y-4">
      <div className="flex flex-wrap items-center gap-3">
        <h2 className="flex-1 text-xl font-semibold">{`${title} — ${shortDay(weekStart)}–${shortDay(addDays(weekStart, 6))}`}</h2>
        <div className="flex gap-2">
          <button type="button" className={weekButton} aria-label="Previous week" onClick={() => goTo(addDays(weekStart, -7))}>
            ←
          </button>
          <button type="button" className={weekButton} onClick={() => goTo(thisWeek(timezone))}>
            This week
          </button>
          <button type="button" className={weekButton} aria-label="Next week" onClick={() => goTo(addDays(weekStart, 7))}>
            →
          </button>
        </div>
      </div>
      {loading ? (
        <p>Loading timesheet…</p>
      ) : (
        <>
          {classified && (
            <label className="block max-w-sm">
              <span className="mb-2 block text-sm font-medium text-graphite">Filter by class code</span>
              <select
                className={formSelectClass}
                value={filter === null ? "all" : `key:${filter}`}
                onChange={(event) => {
                  setFilter(event.target.value === "all" ? null : event.target.value.slice(4));
                  setOpenedId(null);
                }}
              >
                <option value="all">All classifications</option>
                {keys.map(({ key, label }) => (
                  <option key={key} value={`key:${key}`}>
                    {label}
                  </option>
                ))}
              </select>
            </label>
          )}
          <div className="overflow-x-auto">
            <table className="w-full text-left text-sm">
              <caption className="sr-only">Weekly time entries</caption>
              <thead>
                <tr className="border-b border-ink/10">
                  {["Day", "Project", "Clock In", "Clock Out", "Hours"].map((column) => (
                    <th key={column} scope="col" className="p-2 font-semibold">
                      {column}
                    </th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {shown.length === 0 ? (
                  <tr>
                    <td colSpan={5} className="p-2">
                      No time recorded this week.
                    </td>
                  </tr>
                ) : (
                  shown.map((entry) => (
                    <Fragment key={entry.id}>
                      <tr className="border-b border-ink/5 align-top">
                        <td className="p-2">{formatBusinessDate(entry.work_date, { weekday: "short" })}</td>
                        <td className="p-2">
                          <button
                            type="button"
                            className="text-left font-semibold underline-offset-2 hover:underline"
                            aria-label={`View shift at ${entry.project}`}
                            aria-expanded={openedId === entry.id}
                            onClick={() => setOpenedId(openedId === entry.id ? null : entry.id)}
                          >
                            {entry.project}
                          </button>
                          {entry.class_code && (
                            <span className="block text-xs">{`${entry.class_code} — ${entry.class_description ?? ""}`}</span>
                          )}
                          {entry.exception && (
                            <span className="ml-1 inline-block rounded bg-amber-100 px-1.5 text-xs font-semibold text-amber-900">
                              Needs review
                            </span>
                          )}
                        </td>
                        <td className="p-2">{formatClockTime(entry.clock_in_at, entry.timezone)}</td>
                        <td className="p-2">
                          {entry.clock_out_at ? formatClockTime(entry.clock_out_at, entry.timezone) : "Clocked in"}
                        </td>
                        <td className="p-2">{entryHours(entry)}</td>
                      </tr>
                      {openedId === entry.id && (
                        <tr>
                          <td colSpan={5} className="bg-ink/5 px-2">
                            <ShiftDetails entry={entry} onCorrect={onCorrect} />
                          </td>
                        </tr>
                      )}
                    </Fragment>
                  ))
                )}
              </tbody>
            </table>
          </div>
          <footer className="space-y-2 text-sm">
            <p className="font-semibold">
              {filter === null ? "Weekly total" : "Class-code total"} <span>{`${hoursOf(shown)} hours`}</span>
            </p>
            {filter === null && classified && (
              <ul aria-label="Hours by class code">
                {keys.map(({ key, label }) => (
                  <li key={key}>{`${label} ${hoursOf(weekEntries.filter((entry) => classKeyOf(entry) === key))} h`}</li>
                ))}
              </ul>
            )}
            {shown.some((entry) => entry.clock_out_at === null) && (
              <p>Your open shift will count toward the total when you clock out.</p>
            )}
            <p className="text-xs text-graphite">{`${timezone} · Overnight shifts are listed on the day they started.`}</p>
          </footer>
        </>
      )}
    </section>
  );
}
