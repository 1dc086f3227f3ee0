/**
 * The schedule of an operating procedure, folded at first: its frequency,
 * anchor date and the fields the frequency leaves open, with the service's
 * preview of the next dates while unfolded. The owner applies the frequency
 * and anchor changes (they rebuild the schedule); every other field change
 * arrives as a new schedule.
 */
import { useState, type InputHTMLAttributes } from "react";
import { Field, formInputClass, formSelectClass } from "@/components/form";
import { useRecurrencePreview, type RecurrenceSchedule, type RecurrenceType, type RecurrenceUnit } from "@/records/commandCenter";
import { calendarDateText } from "../lib/dateText";
import {
  DATE_RULES,
  MISSING_DAY_POLICIES,
  MONTH_NAMES,
  RECURRENCE_FREQUENCIES,
  RECURRENCE_UNITS,
  WEEKDAY_NAMES,
  hasChosenInterval,
  parseDay,
  parseInterval,
  scheduleForUnit,
  toggleWeekday,
  unitWord,
} from "../lib/recurrenceSchedule";
import { FoldChevron } from "./SectionItems";

export interface RecurrenceScheduleEditorProps {
  frequency: RecurrenceType;
  schedule: RecurrenceSchedule;
  anchorDate: string;
  onFrequencyChange: (frequency: RecurrenceType) => void;
  onScheduleChange: (schedule: RecurrenceSchedule) => void;
  onAnchorDateChange: (anchorDate: string) => void;
  needsRepair?: boolean;
}

/**
 * A whole-number input that keeps what is typed (an emptied field stays empty
 * while typing) and reports the value read from it by `parse`.
 */
function NumberInput({
  value,
  parse,
  onValue,
  ...rest
}: { value: number; parse: (text: string) => number; onValue: (value: number) => void } & Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "onChange">) {
  const [text, setText] = useState(String(value));
  // A value set from outside (another frequency, unit or anchor date) replaces the text.
  const shown = parse(text) === value ? text : String(value);
  return (
    <input
      {...rest}
      type="number"
      step={1}
      required
      value={shown}
      onChange={(event) => {
        setText(event.target.value);
        onValue(parse(event.target.value));
      }}
    />
  );
}

function SchedulePreview({ frequency, schedule, anchorDate }: Pick<RecurrenceScheduleEditorProps, "frequency" | "schedule" | "anchorDate">) {
  const preview = useRecurrencePreview(
    { recurrence_type: frequency, recurrence_schedule: schedule, recurrence_anchor_on: anchorDate },
    anchorDate !== "",
  );
  let content = null;
  if (anchorDate === "") content = null;
  else if (preview.isPending) content = <p>Calculating schedule…</p>;
  else if (preview.isError) content = <p>Complete the schedule to see valid upcoming dates.</p>;
  else {
    const { preview: words, next_occurrence: next, upcoming_occurrences: upcoming } = preview.data;
    content = (
      <>
        <p className="font-medium text-ink">{words}</p>
        <p>{`Next occurrence: ${calendarDateText(next)}`}</p>
        <details>
          <summary className="cursor-pointer font-medium text-ink">Preview Upcoming Dates</summary>
          <ol className="mt-1 list-decimal pl-5">
            {upcoming.map((date) => (
              <li key={date}>{calendarDateText(date)}</li>
            ))}
          </ol>
        </details>
      </>
    );
  }
  return (
    <div aria-live="polite" aria-label="Schedule preview" role="status" className="space-y-1 rounded-lg bg-linen/60 p-2 text-sm text-graphite">
      {content}
    </div>
  );
}

export function RecurrenceScheduleEditor(props: RecurrenceScheduleEditorProps) {
  const { frequency, schedule, anchorDate, onFrequencyChange, onScheduleChange, onAnchorDateChange, needsRepair = false } = props;
  const [open, setOpen] = useState(false);
  const change = (fields: Partial<RecurrenceSchedule>) => onScheduleChange({ ...schedule, ...fields });
  const byMonth = schedule.unit === "month" || schedule.unit === "year";

  return (
    <fieldset className="space-y-3 rounded-lg border border-ink/10 p-2">
      <legend className="sr-only">Schedule</legend>
      <button
        type="button"
        aria-expanded={open}
        onClick={() => setOpen(!open)}
        className="flex w-full items-center gap-2 rounded-md px-1 py-1 text-left text-sm font-semibold text-ink hover:bg-ink/5"
      >
        <FoldChevron open={open} />
        Schedule
      </button>
      {open && (
        <div className="space-y-3">
          {needsRepair && <p className="text-xs text-danger">This legacy Custom schedule needs repair before it can generate another occurrence.</p>}
          <Field label="Frequency">
            <select value={frequency} onChange={(event) => onFrequencyChange(event.target.value as RecurrenceType)} className={formSelectClass}>
              {RECURRENCE_FREQUENCIES.map((entry) => (
                <option key={entry.value} value={entry.value}>
                  {entry.label}
                </option>
              ))}
            </select>
          </Field>
          <Field label="Start or anchor date">
            <input type="date" required value={anchorDate} onChange={(event) => onAnchorDateChange(event.target.value)} className={formInputClass} />
          </Field>
          {frequency === "custom" && (
            <Field label="Interval unit">
              <select
                value={schedule.unit}
                onChange={(event) => onScheduleChange(scheduleForUnit(schedule, event.target.value as RecurrenceUnit, anchorDate))}
                className={formSelectClass}
              >
                {RECURRENCE_UNITS.map((unit) => (
                  <option key={unit.value} value={unit.value}>
                    {unit.label}
                  </option>
                ))}
              </select>
            </Field>
          )}
          {hasChosenInterval(frequency) && (
            <div className="flex items-center gap-2 text-sm text-graphite">
              <span>Every</span>
              <NumberInput
                aria-label="Interval"
                min={1}
                max={100}
                value={schedule.interval}
                parse={parseInterval}
                onValue={(interval) => change({ interval })}
                className={`${formInputClass} w-20`}
              />
              <span>{unitWord(schedule.unit, schedule.interval)}</span>
            </div>
          )}
          {schedule.unit === "week" && (
            <fieldset>
              <legend className="mb-2 text-sm font-medium text-graphite">Weekdays</legend>
              <div className="flex flex-wrap gap-2">
                {WEEKDAY_NAMES.map((name, day) => (
                  <label key={name} className="flex items-center gap-1 text-sm text-ink">
                    <input
                      type="checkbox"
                      checked={schedule.weekdays.includes(day)}
                      onChange={(event) => change({ weekdays: toggleWeekday(schedule.weekdays, day, event.target.checked) })}
                    />
                    {name}
                  </label>
                ))}
              </div>
            </fieldset>
          )}
          {byMonth && (
            <>
              {schedule.unit === "year" && (
                <Field label="Month">
                  <select value={schedule.month ?? 1} onChange={(event) => change({ month: Number(event.target.value) })} className={formSelectClass}>
                    {MONTH_NAMES.map((name, index) => (
                      <option key={name} value={index + 1}>
                        {name}
                      </option>
                    ))}
                  </select>
                </Field>
              )}
              <Field label="Date rule">
                <select
                  value={schedule.day_mode}
                  onChange={(event) => change({ day_mode: event.target.value as RecurrenceSchedule["day_mode"] })}
                  className={formSelectClass}
                >
                  {DATE_RULES.map((rule) => (
                    <option key={rule.value} value={rule.value}>
                      {rule.label}
                    </option>
                  ))}
                </select>
              </Field>
              {schedule.day_mode === "day_of_month" && (
                <>
                  <Field label="Day">
                    <NumberInput
                      min={1}
                      max={31}
                      // An empty day shows 1; a cleared entry reads as 0, which leaves the schedule incomplete.
                      value={schedule.month_day ?? 1}
                      parse={parseDay}
                      onValue={(monthDay) => change({ month_day: monthDay })}
                      className={`${formInputClass} w-24`}
                    />
                  </Field>
                  <Field label="If that date does not exist">
                    <select
                      value={schedule.missing_day_policy}
                      onChange={(event) => change({ missing_day_policy: event.target.value as RecurrenceSchedule["missing_day_policy"] })}
                      className={formSelectClass}
                    >
                      {MISSING_DAY_POLICIES.map((policy) => (
                        <option key={policy.value} value={policy.value}>
                          {policy.label}
                        </option>
                      ))}
                    </select>
                  </Field>
                </>
              )}
            </>
          )}
          <SchedulePreview frequency={frequency} schedule={schedule} anchorDate={anchorDate} />
        </div>
      )}
    </fieldset>
  );
}
