import type { ReactNode } from "react";

export interface FieldProps {
  label: string;
  /** The control; the label element wraps it, so it needs no id to be named. */
  children: ReactNode;
  /** The control's id where it has one: the label then points at it as well as wrapping it. */
  htmlFor?: string;
}

/** A labelled form control: the caption above, the control below. */
export function Field({ label, children, htmlFor }: FieldProps) {
  return (
    <label htmlFor={htmlFor} className="block">
      <span className="mb-2 block text-sm font-medium text-graphite">{label}</span>
      {children}
    </label>
  );
}
