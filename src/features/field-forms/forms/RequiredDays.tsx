import type { ReactNode } from "react";
import { WEEKDAY_NAMES } from "@/lib/businessWorkDays";
import { toggleDay } from "../lib/formDraft";

interface RequiredDaysProps {
  days: readonly number[];
  disabled: boolean;
  onChange: (days: number[]) => void;
  /** The explanation, the way back to the default days and the empty-list alert. */
  children?: ReactNode;
}

/** The "Required Days" group: one box per weekday, Sunday to Saturday. */
export function RequiredDays({ days, disabled, onChange, children }: RequiredDaysProps) {
  return (
    <fieldset disabled={disabled} className="space-y-2">
      <legend className="text-sm font-semibold text-ink">Required Days</legend>
      <div className="flex flex-wrap gap-x-4 gap-y-1">
        {WEEKDAY_NAMES.map((name, day) => (
          <label key={name} className="flex items-center gap-2 text-sm text-ink">
            <input type="checkbox" checked={days.includes(day)} onChange={(event) => onChange(toggleDay(days, day, event.target.checked))} />
            {name}
          </label>
        ))}
      </div>
      {children}
      {days.length === 0 ? (
        <p role="alert" className="text-sm text-red-700">
          Select at least one day.
        </p>
      ) : null}
    </fieldset>
  );
}
