import { useId, type InputHTMLAttributes, type ReactNode } from "react";
import { FieldMessage, errorIdOf } from "./FieldFrame";

/** A tick box with its text at the right, tall enough to touch. */
export const checkboxLabelClass = "inline-flex min-h-11 items-center gap-2 text-sm text-ink";

type NativeCheckboxProps = Omit<
  InputHTMLAttributes<HTMLInputElement>,
  "type" | "checked" | "onChange" | "className" | "children"
>;

export interface CheckboxProps extends NativeCheckboxProps {
  /** The text beside the box; it names the box unless `aria-label` does. */
  label: ReactNode;
  checked: boolean;
  onChange: (checked: boolean) => void;
  /** Classes of the label that holds box and text. */
  className?: string;
  inputClassName?: string;
}

/** A tick box inside its label, so that the text names it and a click on the text ticks it. */
export function Checkbox({ label, checked, onChange, className = checkboxLabelClass, inputClassName, ...input }: CheckboxProps) {
  return (
    <label className={className}>
      <input
        {...input}
        type="checkbox"
        className={inputClassName}
        checked={checked}
        onChange={(event) => onChange(event.target.checked)}
      />
      {label}
    </label>
  );
}

export interface CheckboxOption<T extends string | number> {
  value: T;
  label: ReactNode;
}

export interface CheckboxGroupProps<T extends string | number> {
  /** The group's caption; it names the group. */
  legend: string;
  options: readonly CheckboxOption<T>[];
  /** The ticked values. */
  value: readonly T[];
  /** One box was ticked or cleared; the caller keeps its own order and rules for the list. */
  onToggle: (value: T, checked: boolean) => void;
  /** What is wrong with the choice, shown under the group and read out with it. */
  error?: string | null;
  id?: string;
  disabled?: boolean;
  /** Classes of the fieldset, its legend, the row of boxes and each box's label. */
  className?: string;
  legendClassName?: string;
  listClassName?: string;
  optionClassName?: string;
  /** What belongs to the group below its boxes: a hint, a related control. */
  children?: ReactNode;
}

/** A fieldset of tick boxes under its legend. */
export function CheckboxGroup<T extends string | number>({
  legend,
  options,
  value,
  onToggle,
  error,
  id,
  disabled,
  className,
  legendClassName = "mb-2 text-sm font-medium text-graphite",
  listClassName = "flex flex-wrap gap-x-4",
  optionClassName = checkboxLabelClass,
  children,
}: CheckboxGroupProps<T>) {
  const generatedId = useId();
  const errorId = errorIdOf(id ?? generatedId);
  const invalid = Boolean(error);
  return (
    <fieldset id={id} className={className} disabled={disabled} aria-describedby={invalid ? errorId : undefined}>
      <legend className={legendClassName}>{legend}</legend>
      <div className={listClassName}>
        {options.map((option) => (
          <Checkbox
            key={option.value}
            label={option.label}
            className={optionClassName}
            checked={value.includes(option.value)}
            aria-invalid={invalid || undefined}
            onChange={(checked) => onToggle(option.value, checked)}
          />
        ))}
      </div>
      {children}
      {invalid ? <FieldMessage id={errorId}>{error}</FieldMessage> : null}
    </fieldset>
  );
}
