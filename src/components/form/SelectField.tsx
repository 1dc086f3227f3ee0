import type { Ref, SelectHTMLAttributes } from "react";
import { FieldFrame, type LabelledControlProps } from "./FieldFrame";
import { formSelectClass } from "./formStyles";

export interface SelectOption<T extends string = string> {
  value: T;
  label: string;
  disabled?: boolean;
}

type NativeSelectProps = Omit<
  SelectHTMLAttributes<HTMLSelectElement>,
  "id" | "value" | "defaultValue" | "onChange" | "className" | "children" | "multiple"
>;

export interface SelectFieldProps<T extends string> extends LabelledControlProps, NativeSelectProps {
  value: T;
  /** The choices in their order; a first entry with an empty value stands for "none". */
  options: readonly SelectOption<T>[];
  onChange: (value: T) => void;
  /** The select's classes: the compact control of the application pages unless given. */
  selectClassName?: string;
  ref?: Ref<HTMLSelectElement>;
}

/** A labelled select list of one choice. */
export function SelectField<T extends string>({
  label,
  error,
  id,
  className,
  selectClassName = formSelectClass,
  options,
  onChange,
  "aria-describedby": describedBy,
  ...select
}: SelectFieldProps<T>) {
  return (
    <FieldFrame label={label} error={error} id={id} className={className} describedBy={describedBy}>
      {(links) => (
        // The options are the component's own: the value read back is one of theirs.
        <select {...select} {...links} className={selectClassName} onChange={(event) => onChange(event.target.value as T)}>
          {options.map((option) => (
            <option key={option.value} value={option.value} disabled={option.disabled}>
              {option.label}
            </option>
          ))}
        </select>
      )}
    </FieldFrame>
  );
}
