/** Small labelled controls shared by the register's forms. */
import type { ReactNode } from "react";
import { Field, formInputClass, formSelectClass } from "@/components/form";
import type { EnumOption } from "../lib/equipmentEnums";

interface TextControlProps {
  label: string;
  value: string;
  onChange: (value: string) => void;
  type?: "text" | "number" | "date";
  step?: string;
  disabled?: boolean;
  required?: boolean;
}

export function TextControl({ label, value, onChange, type = "text", step, disabled, required }: TextControlProps) {
  return (
    <Field label={label}>
      <input
        className={`${formInputClass} disabled:opacity-60`}
        type={type}
        step={step}
        value={value}
        disabled={disabled}
        aria-required={required || undefined}
        onChange={(event) => onChange(event.target.value)}
      />
    </Field>
  );
}

interface SelectControlProps {
  label: string;
  value: string;
  options: readonly EnumOption[];
  onChange: (value: string) => void;
}

export function SelectControl({ label, value, options, onChange }: SelectControlProps) {
  return (
    <Field label={label}>
      <select className={formSelectClass} value={value} onChange={(event) => onChange(event.target.value)}>
        {options.map((option) => (
          <option key={option.value} value={option.value}>
            {option.label}
          </option>
        ))}
      </select>
    </Field>
  );
}

/** A tick box with its label at the right. */
export function TickBox({ label, checked, onChange, ariaLabel }: { label: ReactNode; checked: boolean; onChange: (checked: boolean) => void; ariaLabel?: string }) {
  return (
    <label className="inline-flex min-h-11 items-center gap-2 text-sm text-ink">
      <input type="checkbox" aria-label={ariaLabel} checked={checked} onChange={(event) => onChange(event.target.checked)} />
      {label}
    </label>
  );
}

/**
 * A field with an "N/A" box: while ticked the field is disabled and shows
 * empty, and what was typed returns when the box is unticked.
 */
export function NotApplicableControl(props: {
  label: string;
  value: string;
  onChange: (value: string) => void;
  notApplicable: boolean;
  onNotApplicableChange: (checked: boolean) => void;
  type: "number" | "date";
  step?: string;
}) {
  return (
    <div className="flex items-end gap-3">
      <div className="min-w-0 flex-1">
        <TextControl
          label={props.label}
          type={props.type}
          step={props.step}
          value={props.notApplicable ? "" : props.value}
          disabled={props.notApplicable}
          onChange={props.onChange}
        />
      </div>
      <TickBox label="N/A" ariaLabel={`${props.label} N/A`} checked={props.notApplicable} onChange={props.onNotApplicableChange} />
    </div>
  );
}

/** Business options of a workspace select: the businesses' names. */
export function businessOptions(businesses: { id: number; name: string }[]): EnumOption[] {
  return businesses.map((business) => ({ value: String(business.id), label: business.name }));
}
