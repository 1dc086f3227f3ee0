/**
 * The recurrence section of the event editor, built from its recurrence form.
 * Every change goes through the editing rules of the recurrence module.
 */
import { Field, formButtonClass, formInputClass, formSelectClass } from "@/components/form";
import {
  WEEKDAY_BUTTONS,
  changeRepeat,
  recurrenceUnitWord,
  repeatsWeekly,
  setRecurrenceField,
  toggleWeekday,
  type RecurrenceEnd,
  type RecurrenceErrors,
  type RecurrenceForm,
  type RecurrenceUnit,
  type RepeatChoice,
} from "../lib/recurrence";

export interface RecurrenceSectionProps {
  form: RecurrenceForm;
  startDate: string;
  errors: RecurrenceErrors;
  onChange: (form: RecurrenceForm) => void;
}

const REPEAT_CHOICES: ReadonlyArray<[RepeatChoice, string]> = [
  ["never", "Never"],
  ["daily", "Daily"],
  ["weekly", "Weekly"],
  ["monthly", "Monthly"],
  ["yearly", "Yearly"],
  ["custom", "Custom"],
];
const UNIT_CHOICES: ReadonlyArray<[RecurrenceUnit, string]> = [
  ["day", "Days"],
  ["week", "Weeks"],
  ["month", "Months"],
  ["year", "Years"],
];
const END_CHOICES: ReadonlyArray<[RecurrenceEnd, string]> = [
  ["never", "Never"],
  ["on", "On date"],
  ["after", "After occurrences"],
];

function ChoiceOptions({ choices }: { choices: ReadonlyArray<readonly [string, string]> }) {
  return choices.map(([value, label]) => (
    <option key={value} value={value}>
      {label}
    </option>
  ));
}

function FieldError({ message }: { message?: string }) {
  return message ? <p className="mt-1 text-xs text-red-700">{message}</p> : null;
}

export function RecurrenceSection({ form, startDate, errors, onChange }: RecurrenceSectionProps) {
  const repeating = form.repeat !== "never";
  return (
    <div className="space-y-3">
      <Field label="Repeat">
        <select
          className={formSelectClass}
          value={form.repeat}
          onChange={(event) => onChange(changeRepeat(form, event.target.value as RepeatChoice, startDate))}
        >
          <ChoiceOptions choices={REPEAT_CHOICES} />
        </select>
      </Field>
      {repeating ? (
        <div>
          <Field label={`Repeat every ${recurrenceUnitWord(form)}(s)`}>
            <span className="flex gap-2">
              <input
                type="number"
                min={1}
                className={formInputClass}
                value={form.interval}
                onChange={(event) => onChange(setRecurrenceField(form, "interval", event.target.value))}
              />
              {form.repeat === "custom" ? (
                <select
                  aria-label="Repeat unit"
                  className={formSelectClass}
                  value={form.customUnit}
                  onChange={(event) => onChange(setRecurrenceField(form, "customUnit", event.target.value as RecurrenceUnit))}
                >
                  <ChoiceOptions choices={UNIT_CHOICES} />
                </select>
              ) : null}
            </span>
          </Field>
          <FieldError message={errors.interval} />
        </div>
      ) : null}
      {repeating && repeatsWeekly(form) ? (
        <div role="group" aria-label="Weekly Days">
          <span className="mb-2 block text-sm font-medium text-graphite">Weekly Days</span>
          <div className="flex gap-1">
            {WEEKDAY_BUTTONS.map(({ code, label }) => {
              const selected = form.weekdays.includes(code);
              return (
                <button
                  key={code}
                  type="button"
                  aria-label={code}
                  aria-pressed={selected}
                  className={`${formButtonClass} ${selected ? "bg-pine text-white" : ""}`}
                  onClick={() => onChange(toggleWeekday(form, code))}
                >
                  {label}
                </button>
              );
            })}
          </div>
          <FieldError message={errors.weekdays} />
        </div>
      ) : null}
      {repeating ? (
        <>
          <Field label="Ends">
            <select
              className={formSelectClass}
              value={form.ends}
              onChange={(event) => onChange(setRecurrenceField(form, "ends", event.target.value as RecurrenceEnd))}
            >
              <ChoiceOptions choices={END_CHOICES} />
            </select>
          </Field>
          {form.ends === "on" ? (
            <div>
              <Field label="End Repeat Date">
                <input
                  type="date"
                  className={formInputClass}
                  value={form.until}
                  onChange={(event) => onChange(setRecurrenceField(form, "until", event.target.value))}
                />
              </Field>
              <FieldError message={errors.until} />
            </div>
          ) : null}
          {form.ends === "after" ? (
            <div>
              <Field label="Occurrence Count">
                <input
                  type="number"
                  min={1}
                  className={formInputClass}
                  value={form.count}
                  onChange={(event) => onChange(setRecurrenceField(form, "count", event.target.value))}
                />
              </Field>
              <FieldError message={errors.count} />
            </div>
          ) : null}
        </>
      ) : null}
    </div>
  );
}
