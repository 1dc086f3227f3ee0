/** Labelled inputs of the subcontractor forms, including the expiry date that can be waived. */
import type { ReactNode } from "react";
import { formInputClass, formSelectClass } from "@/components/form";
import { WindowedSelect, type WindowedSelectSection } from "@/components/WindowedSelect";
import { weakMemo } from "@/lib/weakMemo";
import type { ValueList } from "@/records/subcontractors";

const labelClass = "mb-1 block text-xs font-semibold tracking-wide text-graphite uppercase";

function Labelled({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label className="block">
      <span className={labelClass}>{label}</span>
      {children}
    </label>
  );
}

export function LabeledInput({
  label,
  value,
  onChange,
  type = "text",
  required = false,
  disabled = false,
  step,
}: {
  label: string;
  value: string;
  onChange: (value: string) => void;
  type?: "text" | "email" | "date" | "number";
  required?: boolean;
  disabled?: boolean;
  step?: string;
}) {
  return (
    <Labelled label={label}>
      <input
        type={type}
        value={value}
        required={required}
        disabled={disabled}
        step={step}
        onChange={(event) => onChange(event.target.value)}
        className={formInputClass}
      />
    </Labelled>
  );
}

export function LabeledSelect({
  label,
  value,
  onChange,
  options,
  leading,
}: {
  label: string;
  value: string;
  onChange: (value: string) => void;
  options: ValueList;
  /** Choices before the list's own (for example "No project"). */
  leading?: ValueList;
}) {
  return (
    <Labelled label={label}>
      <select value={value} onChange={(event) => onChange(event.target.value)} className={formSelectClass}>
        {[...(leading ?? []), ...options].map(([key, text]) => (
          <option key={key} value={key}>
            {text}
          </option>
        ))}
      </select>
    </Labelled>
  );
}

/** The select's one section of choices, kept per option list: the same list gives the same section. */
const choiceSections = weakMemo((options: ValueList, leading: ValueList | undefined): readonly WindowedSelectSection[] => [
  {
    key: "choices",
    label: null,
    options: [...(leading ?? []), ...options].map(([key, text]) => ({ value: key, label: text })),
  },
]);

/**
 * A choice among records that grow with the business (a project per payment): its list draws a window of the
 * options, however many there are. The words above it are not a label element, whose click would reach the list.
 */
export function LabeledWindowedSelect({
  label,
  value,
  onChange,
  options,
  leading,
}: {
  label: string;
  value: string;
  onChange: (value: string) => void;
  options: ValueList;
  leading?: ValueList;
}) {
  const sections = choiceSections(options, leading);
  return (
    <div>
      <span aria-hidden className={labelClass}>
        {label}
      </span>
      <WindowedSelect label={label} value={value} sections={sections} onChange={onChange} buttonClassName={formSelectClass} />
    </div>
  );
}

export function LabeledTextArea({ label, value, onChange }: { label: string; value: string; onChange: (value: string) => void }) {
  return (
    <Labelled label={label}>
      <textarea value={value} rows={3} onChange={(event) => onChange(event.target.value)} className={formInputClass} />
    </Labelled>
  );
}

/** An expiry date with "Waived / N/A" under it; while waived the input is empty and off, and the typed date is kept. */
export function DateWithWaiver({
  label,
  date,
  waived,
  onDateChange,
  onWaivedChange,
}: {
  label: string;
  date: string;
  waived: boolean;
  onDateChange: (value: string) => void;
  onWaivedChange: (value: boolean) => void;
}) {
  return (
    <div>
      <LabeledInput label={label} type="date" value={waived ? "" : date} disabled={waived} onChange={onDateChange} />
      <label className="mt-1 flex items-center gap-2 text-xs text-graphite">
        <input
          type="checkbox"
          checked={waived}
          onChange={(event) => onWaivedChange(event.target.checked)}
          aria-label={`${label} Waived / N/A`}
        />
        Waived / N/A
      </label>
    </div>
  );
}

/** A card holding an add form: upper-case heading, fields in up to four columns, then the submit button. */
export function AddFormFrame({ heading, children }: { heading: string; children: ReactNode }) {
  return (
    <section className="rounded-xl border border-ink/10 bg-surface p-4">
      <h3 className="mb-3 text-sm font-semibold tracking-wide text-graphite uppercase">{heading}</h3>
      {children}
    </section>
  );
}

export const addGridClass = "grid items-end gap-3 md:grid-cols-2 xl:grid-cols-4";
