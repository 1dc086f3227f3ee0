/**
 * The schedule of an operating procedure, folded at first: its frequency,
 * anchor date and the fields the frequency leaves open, with the service's
 * preview of the next dates while unfolded. The owner applies the frequency
 * and anchor changes (they rebuild the schedule); every other field change
 * arrives as a new schedule.
 */
import { useState, type InputHTMLAttributes, type ReactNode } from "react";
import { CheckboxGroup, DateField, Field, SelectField, formInputClass } from "@/components/form";
import { useRecurrencePreview, type RecurrenceSchedule, type RecurrenceType } from "@/records/commandCenter";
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
import { FoldChevron } from "./FoldChevron";

const WEEKDAY_OPTIONS = WEEKDAY_NAMES.map((name, day) => ({ value: day, label: name }));
const MONTH_OPTIONS = MONTH_NAMES.map((name, index) => ({ value: String(index + 1), label: name }));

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
}: { value: number; parse: (text: string) => number; onValue: (value: number) => void } & Omit<
  InputHTMLAttributes<HTMLInputElement>,
  "value" | "onChange"
>) {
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

function SchedulePreview({
  frequency,
  schedule,
  anchorDate,
}: Pick<RecurrenceScheduleEditorProps, "frequency" | "schedule" | "anchorDate">) {
  const preview = useRecurrencePreview(
    { recurrence_type: frequency, recurrence_schedule: schedule, recurrence_anchor_on: anchorDate },
    anchorDate !== "",
  );
  let content: ReactNode;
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
    <div
      aria-live="polite"
      aria-label="Schedule preview"
      role="status"
      className="space-y-1 rounded-lg bg-linen/60 p-2 text-sm text-graphite"
    >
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
          {needsRepair && (
            <p className="text-xs text-danger">
              This legacy Custom schedule needs repair before it can generate another occurrence.
            </p>
          )}
          <SelectField label="Frequency" value={frequency} options={RECURRENCE_FREQUENCIES} onChange={onFrequencyChange} />
          <DateField label="Start or anchor date" required value={anchorDate} onChange={onAnchorDateChange} />
          {frequency === "custom" && (
            <SelectField
              label="Interval unit"
              value={schedule.unit}
              options={RECURRENCE_UNITS}
              onChange={(unit) => onScheduleChange(scheduleForUnit(schedule, unit, anchorDate))}
            />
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
            <CheckboxGroup
              legend="Weekdays"
              options={WEEKDAY_OPTIONS}
              value={schedule.weekdays}
              onToggle={(day, checked) => change({ weekdays: toggleWeekday(schedule.weekdays, day, checked) })}
              listClassName="flex flex-wrap gap-2"
              optionClassName="flex items-center gap-1 text-sm text-ink"
            />
          )}
          {byMonth && (
            <>
              {schedule.unit === "year" && (
                <SelectField
                  label="Month"
                  value={String(schedule.month ?? 1)}
                  options={MONTH_OPTIONS}
                  onChange={(month) => change({ month: Number(month) })}
                />
              )}
              <SelectField
                label="Date rule"
                value={schedule.day_mode}
                options={DATE_RULES}
                onChange={(dayMode) => change({ day_mode: dayMode })}
              />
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
                  <SelectField
                    label="If that date does not exist"
                    value={schedule.missing_day_policy}
                    options={MISSING_DAY_POLICIES}
                    onChange={(policy) => change({ missing_day_policy: policy })}
                  />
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
