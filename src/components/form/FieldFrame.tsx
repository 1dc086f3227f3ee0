import { useId, type ReactNode } from "react";
import { Field } from "./Field";

/** What every labelled control of the kit takes besides its value. */
export interface LabelledControlProps {
  /** The caption above the control; it is also the control's accessible name. */
  label: string;
  /** What is wrong with the value: shown under the control and read out with it. Nothing while the value is fine. */
  error?: string | null;
  /** The control's id, for a page whose links or tests name it; a generated one otherwise. */
  id?: string;
  /** Classes of the box holding the label and the message (a grid span, a width). */
  className?: string;
}

/** The attributes that tie a control to its label and to its error message. */
export interface ControlLinks {
  id: string;
  "aria-invalid"?: true;
  "aria-describedby"?: string;
}

/** The id of a control's error message. */
export const errorIdOf = (controlId: string) => `${controlId}-error`;

/** The message under an invalid control (or group). */
export function FieldMessage({ id, children }: { id: string; children: ReactNode }) {
  return (
    <p id={id} className="mt-1 text-xs text-red-700">
      {children}
    </p>
  );
}

interface FieldFrameProps extends LabelledControlProps {
  /** Ids of other descriptions of the control (a hint beside it); the error message follows them. */
  describedBy?: string;
  /** Draws the control with the attributes it is given. */
  children: (links: ControlLinks) => ReactNode;
}

/**
 * A control with its label and its error message. The label wraps the control, as `Field` does, and names
 * it by id as well; the message stands outside the label so that it does not become part of the name.
 */
export function FieldFrame({ label, error, id, className, describedBy, children }: FieldFrameProps) {
  const generatedId = useId();
  const controlId = id ?? generatedId;
  const errorId = errorIdOf(controlId);
  const invalid = Boolean(error);
  const descriptions = [describedBy, invalid ? errorId : undefined].filter(Boolean).join(" ");
  return (
    <div className={className}>
      <Field label={label} htmlFor={controlId}>
        {children({ id: controlId, "aria-invalid": invalid || undefined, "aria-describedby": descriptions || undefined })}
      </Field>
      {invalid ? <FieldMessage id={errorId}>{error}</FieldMessage> : null}
    </div>
  );
}
