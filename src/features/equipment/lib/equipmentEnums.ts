/** The enumerations of the register with their labels, in the order of every select. */

export interface EnumOption {
  value: string;
  label: string;
}

export const EQUIPMENT_STATUSES: readonly EnumOption[] = [
  { value: "ready", label: "Ready" },
  { value: "needs_attention", label: "Needs Attention" },
  { value: "out_of_service", label: "Out of Service" },
  { value: "in_service_monitor", label: "In Service - Monitor" },
  { value: "being_repaired", label: "Being Repaired" },
];

/** What a user may choose: the monitored status is the service's own. */
export const EDITABLE_EQUIPMENT_STATUSES: readonly EnumOption[] = EQUIPMENT_STATUSES.filter(
  (status) => status.value !== "in_service_monitor",
);

export const EQUIPMENT_PRIORITIES: readonly EnumOption[] = [
  { value: "low", label: "Low" },
  { value: "medium", label: "Medium" },
  { value: "high", label: "High" },
  { value: "critical", label: "Critical" },
];

export const EQUIPMENT_TYPES: readonly EnumOption[] = [
  { value: "truck", label: "Truck" },
  { value: "trailer", label: "Trailer" },
  { value: "mini_excavator", label: "Mini Excavator" },
  { value: "other", label: "Other" },
];

/** The label of a value; a value outside the enumeration is shown as it is. */
export function enumLabel(options: readonly EnumOption[], value: string | null | undefined): string {
  return options.find((option) => option.value === value)?.label ?? value ?? "";
}

/** The status an editor starts from: the underlying one when given; a monitored record reads as needing attention. */
export function editableStatusOf(record: { status: string; base_status?: string | null }): string {
  const status = record.base_status || record.status;
  return status === "in_service_monitor" ? "needs_attention" : status;
}
