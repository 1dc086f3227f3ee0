/**
 * The recurrence section of the event editor, built from its recurrence form.
 * Every change goes through the editing rules of the recurrence module.
 */
import { useId } from "react";
import {
  DateField,
  FieldFrame,
  FieldMessage,
  NumberField,
  SelectField,
  formButtonClass,
  formInputClass,
  formSelectClass,
  type SelectOption,
} from "@/components/form";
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

const REPEAT_CHOICES: readonly SelectOption<RepeatChoice>[] = [
  { value: "never", label: "Never" },
  { value: "daily", label: "Daily" },
  { value: "weekly", label: "Weekly" },
  { value: "monthly", label: "Monthly" },
  { value: "yearly", label: "Yearly" },
  { value: "custom", label: "Custom" },
];
const UNIT_CHOICES: readonly SelectOption<RecurrenceUnit>[] = [
  { value: "day", label: "Days" },
  { value: "week", label: "Weeks" },
  { value: "month", label: "Months" },
  { value: "year", label: "Years" },
];
const END_CHOICES: readonly SelectOption<RecurrenceEnd>[] = [
  { value: "never", label: "Never" },
  { value: "on", label: "On date" },
  { value: "after", label: "After occurrences" },
];

export function RecurrenceSection({ form, startDate, errors, onChange }: RecurrenceSectionProps) {
  const weekdaysErrorId = useId();
  const repeating = form.repeat !== "never";
  return (
    <div className="space-y-3">
      <SelectField
        label="Repeat"
        value={form.repeat}
        options={REPEAT_CHOICES}
        onChange={(repeat) => onChange(changeRepeat(form, repeat, startDate))}
      />
      {repeating ? (
        <FieldFrame label={`Repeat every ${recurrenceUnitWord(form)}(s)`} error={errors.interval}>
          {(links) => (
            <span className="flex gap-2">
              <input
                {...links}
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
                  {UNIT_CHOICES.map((choice) => (
                    <option key={choice.value} value={choice.value}>
                      {choice.label}
                    </option>
                  ))}
                </select>
              ) : null}
            </span>
          )}
        </FieldFrame>
      ) : null}
      {repeating && repeatsWeekly(form) ? (
        <div role="group" aria-label="Weekly Days" aria-describedby={errors.weekdays ? weekdaysErrorId : undefined}>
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
          {errors.weekdays ? <FieldMessage id={weekdaysErrorId}>{errors.weekdays}</FieldMessage> : null}
        </div>
      ) : null}
      {repeating ? (
        <>
          <SelectField
            label="Ends"
            value={form.ends}
            options={END_CHOICES}
            onChange={(ends) => onChange(setRecurrenceField(form, "ends", ends))}
          />
          {form.ends === "on" ? (
            <DateField
              label="End Repeat Date"
              value={form.until}
              error={errors.until}
              onChange={(until) => onChange(setRecurrenceField(form, "until", until))}
            />
          ) : null}
          {form.ends === "after" ? (
            <NumberField
              label="Occurrence Count"
              min={1}
              value={form.count}
              error={errors.count}
              onChange={(count) => onChange(setRecurrenceField(form, "count", count))}
            />
          ) : null}
        </>
      ) : null}
    </div>
  );
}
