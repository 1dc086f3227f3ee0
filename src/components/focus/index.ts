export { focusableElements } from "./focusable";
export { useFocusReturn } from "./useFocusReturn";
export { useFocusTrap } from "./useFocusTrap";
