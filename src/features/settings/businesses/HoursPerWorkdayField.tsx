import { useId } from "react";
import { formInputClass } from "@/components/form";

interface HoursPerWorkdayFieldProps {
  /** The input's text, sent as a number only when the form is saved. */
  value: string;
  onChange: (value: string) => void;
}

/** The daily capacity of a business, in quarter hours up to 24. */
export function HoursPerWorkdayField({ value, onChange }: HoursPerWorkdayFieldProps) {
  const hintId = useId();
  return (
    <div>
      <label className="block">
        <span className="mb-1 block text-sm font-semibold text-ink">Hours Per Workday</span>
        <input
          type="number"
          required
          min={0.25}
          max={24}
          step={0.25}
          value={value}
          aria-describedby={hintId}
          onChange={(event) => onChange(event.target.value)}
          className={formInputClass}
        />
      </label>
      <p id={hintId} className="mt-1 text-xs text-graphite">
        Daily capacity for project schedules. Regenerate a schedule to apply changes.
      </p>
    </div>
  );
}
