import { CheckboxGroup } from "@/components/form";
import { WEEKDAY_NAMES } from "@/lib/dates";

const DAY_OPTIONS = WEEKDAY_NAMES.map((name, day) => ({ value: day, label: name }));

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
    <CheckboxGroup
      legend="Work Days"
      options={DAY_OPTIONS}
      value={value}
      onToggle={toggle}
      legendClassName="mb-1 text-sm font-semibold text-ink"
      listClassName="flex flex-wrap gap-x-4 gap-y-2"
      optionClassName="inline-flex min-h-9 items-center gap-2 text-sm text-ink"
    >
      {value.length === 0 ? (
        <p role="alert" className="mt-1 text-sm text-danger">
          Select at least one work day.
        </p>
      ) : null}
      <p className="mt-1 text-xs text-graphite">
        Used when generating project schedules. Changing work days does not automatically move existing tasks.
      </p>
    </CheckboxGroup>
  );
}
