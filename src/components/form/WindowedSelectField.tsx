/**
 * A form field whose choice grows with the business (an employee, a job site):
 * the windowed select under a caption that looks like every field's label. The
 * select names itself, so the caption is for the eye only.
 */
import { WindowedSelect, type WindowedSelectProps } from "@/components/WindowedSelect";
import { formSelectClass } from "./formStyles";

export interface WindowedSelectFieldProps extends Omit<WindowedSelectProps, "buttonClassName"> {
  /** The caption as shown, where it differs from the accessible name (a trailing colon). */
  caption?: string;
}

export function WindowedSelectField({ caption, label, className = "", ...select }: WindowedSelectFieldProps) {
  return (
    <div className={`block ${className}`}>
      <span aria-hidden className="mb-2 block text-sm font-medium text-graphite">
        {caption ?? label}
      </span>
      <WindowedSelect label={label} buttonClassName={formSelectClass} {...select} />
    </div>
  );
}
