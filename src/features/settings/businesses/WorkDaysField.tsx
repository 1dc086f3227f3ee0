import { WEEKDAY_NAMES } from "@/lib/dates";

interface WorkDaysFieldProps {
  /** Ticked weekdays, 0 (Sunday) to 6, ascending. */
  value: number[];
  onChange: (value: number[]) => void;
}

/** Seven check boxes, Sunday to Saturday; the list handed on stays ascending without repeats. */
export function WorkDaysField({ value, onChange }: WorkDaysFieldProps) {
  const toggle = (day: number, ticked: boolean) => {
    const others = value.filter((entry) => entry !== day);
    onChange(ticked ? [...others, day].sort((a, b) => a - b) : others);
  };
  return (
    <fieldset>
      <legend className="mb-1 text-sm font-semibold text-ink">Work Days</legend>
      <div className="flex flex-wrap gap-x-4 gap-y-2">
        {WEEKDAY_NAMES.map((name, day) => (
          <label key={name} className="inline-flex min-h-9 items-center gap-2 text-sm text-ink">
            <input type="checkbox" checked={value.includes(day)} onChange={(event) => toggle(day, event.target.checked)} />
            {name}
          </label>
        ))}
      </div>
      {value.length === 0 ? (
        <p role="alert" className="mt-1 text-sm text-danger">
          Select at least one work day.
        </p>
      ) : null}
      <p className="mt-1 text-xs text-graphite">
        Used when generating project schedules. Changing work days does not automatically move existing tasks.
      </p>
    </fieldset>
  );
}
