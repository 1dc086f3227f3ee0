/**
 * The owner's master timesheet of one business: the week and the month that
 * hold the chosen date, side by side, with stepping, printing and the rates
 * panel. Both periods are read for every chosen date, whatever the period kind.
 */
import { useDeferredValue, useEffect, useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { ChevronLeft, ChevronRight } from "lucide-react";
import { formInputClass, formSelectClass, secondaryButtonClass } from "@/components/form";
import { printPage } from "@/lib/printPage";
import {
  masterTimesheetQueries,
  type MasterTimesheet as MasterTimesheetAnswer,
  type PeriodKind,
} from "../api/masterTimesheetApi";
import { formatReportDay, formatReportMonth, monthStartOf, stepPeriod } from "../lib/masterReport";
import { mondayOfWeek, workDateInZone } from "../lib/timesheetDates";
import { usePrintMode } from "../hooks/usePrintMode";
import { MasterReport } from "./MasterReport";
import { RATES_PANEL_ID, TimesheetRates } from "./TimesheetRates";

export interface MasterTimesheetProps {
  businessId: number;
  timezone: string;
  businessName: string;
}

const iconButton = "flex h-11 w-11 items-center justify-center rounded-lg border border-ink/15 hover:bg-ink/5";

function scrollToRates() {
  const reduced = window.matchMedia?.("(prefers-reduced-motion: reduce)").matches ?? false;
  document.getElementById(RATES_PANEL_ID)?.scrollIntoView?.({ block: "start", behavior: reduced ? "auto" : "smooth" });
}

/** A report that failed to load, with its own retry; the other report stays as it is. */
function RetryAlert({ period, onRetry }: { period: "Weekly" | "Monthly"; onRetry: () => void }) {
  return (
    <p role="alert">
      {`${period} totals unavailable. `}
      <button type="button" className="font-semibold underline" onClick={onRetry}>
        {`Retry ${period} Totals`}
      </button>
    </p>
  );
}

/** The answer drawn so far, while it is of the period now chosen (answers of one period end on one day). */
const sameAnswer = (latest?: MasterTimesheetAnswer, drawn?: MasterTimesheetAnswer) =>
  latest && drawn?.end === latest.end ? drawn : undefined;

export function MasterTimesheet({ businessId, timezone, businessName }: MasterTimesheetProps) {
  // An unknown zone falls back to the default business zone instead of failing the view.
  const today = workDateInZone(new Date(), timezone);
  const [kind, setKind] = useState<PeriodKind>("week");
  const [date, setDate] = useState(today);
  const [ratesOpen, setRatesOpen] = useState(false);
  const [printFailed, setPrintFailed] = useState(false);
  const { printing, printWhole } = usePrintMode();
  const weekStart = mondayOfWeek(date);
  const monthStart = monthStartOf(date);
  const week = useQuery(masterTimesheetQueries.period(businessId, "week", weekStart));
  const month = useQuery(masterTimesheetQueries.period(businessId, "month", monthStart));

  useEffect(() => {
    if (ratesOpen) scrollToRates();
  }, [ratesOpen]);

  const weekReport = week.isError ? undefined : week.data;
  const monthReport = month.isError ? undefined : month.data;
  // The report draws thousands of rows: it takes an answer in the background, so when
  // the second answer lands while the first one's rows are still being worked out, the
  // tables are drawn (and laid out) once with both instead of twice. A period without an
  // answer empties at once: another period's figures never stay under the new heading.
  const deferredWeek = useDeferredValue(weekReport);
  const deferredMonth = useDeferredValue(monthReport);
  const shownWeek = sameAnswer(weekReport, deferredWeek);
  const shownMonth = sameAnswer(monthReport, deferredMonth);
  const behind = shownWeek !== weekReport || shownMonth !== monthReport;
  const loading = week.isPending || month.isPending;
  const weekRange = `${formatReportDay(weekStart)}${weekReport ? ` – ${formatReportDay(weekReport.end)}` : ""}`;
  const monthName = formatReportMonth(monthStart);

  return (
    <section aria-label="Master Timesheet" className="space-y-4">
      <div className="flex flex-wrap items-center gap-2">
        <label>
          <span className="sr-only">Period</span>
          <select className={formSelectClass} value={kind} onChange={(event) => setKind(event.target.value as PeriodKind)}>
            <option value="week">Weekly</option>
            <option value="month">Monthly</option>
          </select>
        </label>
        <button
          type="button"
          className={iconButton}
          aria-label="Previous Period"
          onClick={() => setDate(stepPeriod(date, kind, -1))}
        >
          <ChevronLeft aria-hidden="true" size={18} />
        </button>
        <button type="button" className={secondaryButtonClass} onClick={() => setDate(today)}>
          {kind === "week" ? "Current Week" : "Current Month"}
        </button>
        <button type="button" className={iconButton} aria-label="Next Period" onClick={() => setDate(stepPeriod(date, kind, 1))}>
          <ChevronRight aria-hidden="true" size={18} />
        </button>
        <label>
          <span className="sr-only">Select Date</span>
          <input
            className={formInputClass}
            type="date"
            required
            value={date}
            onChange={(event) => {
              if (event.target.value) setDate(event.target.value);
            }}
          />
        </label>
        <button
          type="button"
          className={secondaryButtonClass}
          disabled={loading || behind || week.isFetching || month.isFetching || week.isError || month.isError}
          onClick={() => {
            setPrintFailed(false);
            printWhole(printPage).catch(() => setPrintFailed(true));
          }}
        >
          Print / Save PDF
        </button>
        <button
          type="button"
          className={secondaryButtonClass}
          aria-controls={RATES_PANEL_ID}
          aria-expanded={ratesOpen}
          onClick={() => setRatesOpen(!ratesOpen)}
        >
          Rates
        </button>
      </div>
      <p className="text-sm text-graphite">
        <span>{`Week: ${weekRange}`}</span>
        <span className="ml-4">{`Month: ${monthName}`}</span>
      </p>
      {loading && <p role="status">Loading timesheet totals…</p>}
      {printFailed && <p role="alert">The print dialog could not be opened.</p>}
      {week.isError && <RetryAlert period="Weekly" onRetry={() => void week.refetch()} />}
      {month.isError && <RetryAlert period="Monthly" onRetry={() => void month.refetch()} />}
      <MasterReport
        week={shownWeek}
        month={shownMonth}
        monthLoading={month.isPending}
        bothLoaded={shownWeek !== undefined && shownMonth !== undefined}
        periodLine={`Week: ${weekRange} · Month: ${monthName}`}
        businessName={businessName}
        printing={printing}
      />
      <TimesheetRates businessId={businessId} today={today} open={ratesOpen} />
    </section>
  );
}
