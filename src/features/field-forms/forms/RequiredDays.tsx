import type { ReactNode } from "react";
import { CheckboxGroup } from "@/components/form";
import { WEEKDAY_NAMES } from "@/lib/businessWorkDays";
import { toggleDay } from "../lib/formDraft";

const DAY_OPTIONS = WEEKDAY_NAMES.map((name, day) => ({ value: day, label: name }));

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
    <CheckboxGroup
      legend="Required Days"
      options={DAY_OPTIONS}
      value={days}
      onToggle={(day, checked) => onChange(toggleDay(days, day, checked))}
      disabled={disabled}
      className="space-y-2"
      legendClassName="text-sm font-semibold text-ink"
      listClassName="flex flex-wrap gap-x-4 gap-y-1"
      optionClassName="flex items-center gap-2 text-sm text-ink"
    >
      {children}
      {days.length === 0 ? (
        <p role="alert" className="text-sm text-red-700">
          Select at least one day.
        </p>
      ) : null}
    </CheckboxGroup>
  );
}
