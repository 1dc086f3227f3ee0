/** The form kit: labelled fields, notices and the control styles of every page form. */
export { Field, type FieldProps } from "./Field";
export { Notice, ErrorNotice } from "./notices";
export {
  largeInputClass,
  largeSelectClass,
  largeButtonClass,
  formInputClass,
  formSelectClass,
  formButtonClass,
  formPanelClass,
  primaryButtonClass,
  secondaryButtonClass,
  outlinedButtonClass,
  dangerButtonClass,
} from "./formStyles";
