/** The option lists of an improvement, in the order the selects show them. */
export interface Option {
  value: string;
  label: string;
}

export const FEEDBACK_TYPES: readonly Option[] = [
  { value: "feature", label: "Feature" },
  { value: "improvement", label: "Improvement" },
  { value: "bug", label: "Bug" },
  { value: "ux", label: "UX" },
];

export const PRIORITIES: readonly Option[] = [
  { value: "low", label: "Low" },
  { value: "medium", label: "Medium" },
  { value: "high", label: "High" },
];

export const STATUSES: readonly Option[] = [
  { value: "new", label: "New" },
  { value: "planned", label: "Planned" },
  { value: "in_progress", label: "In Progress" },
  { value: "complete", label: "Complete" },
];

export const IMPROVEMENT_MODULES: readonly Option[] = [
  { value: "overview", label: "Overview" },
  { value: "calendar", label: "Calendar" },
  { value: "command_center", label: "Command Center" },
  { value: "leads", label: "Leads" },
  { value: "projects", label: "Projects" },
  { value: "contacts", label: "Contacts" },
  { value: "equipment", label: "Equipment" },
  { value: "labor_accuracy", label: "Labor Accuracy" },
  { value: "intelligence", label: "Intelligence" },
  { value: "settings", label: "Settings" },
  { value: "authentication", label: "Authentication" },
  { value: "other", label: "Other" },
];

/** The label of a value in a list, or undefined when the list does not hold it. */
export function findLabel(options: readonly Option[], value: string): string | undefined {
  return options.find((option) => option.value === value)?.label;
}

/** What a chip shows: the label, or the value as it came when the list does not know it. */
export function labelOf(options: readonly Option[], value: string): string {
  return findLabel(options, value) ?? value;
}
