/** The form kit: labelled fields, notices and the control styles of every page form. */
export { Field, type FieldProps } from "./Field";
export { FieldFrame, FieldMessage, type ControlLinks, type LabelledControlProps } from "./FieldFrame";
export { TextField, NumberField, DateField, type InputFieldProps, type TextFieldProps } from "./inputFields";
export { SelectField, type SelectFieldProps, type SelectOption } from "./SelectField";
export { WindowedSelectField, type WindowedSelectFieldProps } from "./WindowedSelectField";
export {
  Checkbox,
  CheckboxGroup,
  checkboxLabelClass,
  type CheckboxProps,
  type CheckboxGroupProps,
  type CheckboxOption,
} from "./CheckboxGroup";
export { Notice, ErrorNotice } from "./notices";
export { BusyButton, BusySpinner, type BusyButtonProps } from "./BusyButton";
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
