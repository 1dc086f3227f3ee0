import type { ChangeEvent, InputHTMLAttributes, Ref } from "react";
import { FieldFrame, type LabelledControlProps } from "./FieldFrame";
import { formInputClass } from "./formStyles";

type NativeInputProps = Omit<
  InputHTMLAttributes<HTMLInputElement>,
  "id" | "type" | "value" | "onChange" | "className" | "children"
>;

/** The props all input fields share; every native input attribute passes through to the input. */
export interface InputFieldProps extends LabelledControlProps, NativeInputProps {
  /** The text of the control; leave it out (with `name`) for a form read on submit. */
  value?: string;
  /** The new text, then the event for handlers that need it. */
  onChange?: (value: string, event: ChangeEvent<HTMLInputElement>) => void;
  /** The input's classes: the compact control of the application pages unless given. */
  inputClassName?: string;
  ref?: Ref<HTMLInputElement>;
}

function LabelledInput({
  type,
  label,
  error,
  id,
  className,
  inputClassName = formInputClass,
  onChange,
  "aria-describedby": describedBy,
  ...input
}: InputFieldProps & { type: string }) {
  return (
    <FieldFrame label={label} error={error} id={id} className={className} describedBy={describedBy}>
      {(links) => (
        <input
          {...input}
          {...links}
          type={type}
          className={inputClassName}
          onChange={onChange && ((event) => onChange(event.target.value, event))}
        />
      )}
    </FieldFrame>
  );
}

export interface TextFieldProps extends InputFieldProps {
  /** The kinds of text input; numbers and dates have their own fields. */
  type?: "text" | "email" | "tel" | "url" | "search" | "password" | "time";
}

/** A labelled text input. */
export function TextField({ type = "text", ...props }: TextFieldProps) {
  return <LabelledInput type={type} {...props} />;
}

/**
 * A labelled number input. The value stays the text typed (empty, or part-way through a number);
 * `step`, `min` and `max` go to the input, so the browser's arrows and checks follow them.
 */
export function NumberField(props: InputFieldProps) {
  return <LabelledInput type="number" {...props} />;
}

/** A labelled calendar-date input; its value is `YYYY-MM-DD` or empty, and `min`/`max` bound the picker. */
export function DateField(props: InputFieldProps) {
  return <LabelledInput type="date" {...props} />;
}
