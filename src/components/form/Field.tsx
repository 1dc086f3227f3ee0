import type { ReactNode } from "react";

export interface FieldProps {
  label: string;
  /** The control; the label element wraps it, so it needs no id to be named. */
  children: ReactNode;
}

/** A labelled form control: the caption above, the control below. */
export function Field({ label, children }: FieldProps) {
  return (
    <label className="block">
      <span className="mb-2 block text-sm font-medium text-graphite">{label}</span>
      {children}
    </label>
  );
}
