/** The value of a calendar filter: null means every option, else the chosen options' values. */
export interface CalendarMultiSelectOption {
  value: string;
  label: string;
  color?: string;
}

export function multiSelectSummary(
  allLabel: string,
  options: readonly CalendarMultiSelectOption[],
  value: string[] | null,
): string {
  if (value === null) return allLabel;
  const chosen = options.filter((option) => value.includes(option.value));
  if (chosen.length === 0) return "None";
  if (chosen.length === 1) return chosen[0].label;
  return `${chosen.length} selected`;
}

export function toggleMultiSelectValue(
  options: readonly CalendarMultiSelectOption[],
  value: string[] | null,
  option: string,
): string[] {
  const start = value ?? options.map((entry) => entry.value);
  return start.includes(option) ? start.filter((entry) => entry !== option) : [...start, option];
}
