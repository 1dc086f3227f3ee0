/** Every kind of contact, in the order each type choice lists them. */
export const CONTACT_TYPES = [
  { value: "customer", label: "Customer" },
  { value: "lead", label: "Lead" },
  { value: "supplier", label: "Supplier" },
  { value: "dealer", label: "Dealer" },
  { value: "vendor", label: "Vendor" },
  { value: "employee", label: "Employee" },
  { value: "subcontractor", label: "Subcontractor" },
  { value: "government_agency", label: "Government agency" },
  { value: "other", label: "Other" },
] as const;

export type ContactType = (typeof CONTACT_TYPES)[number]["value"];

/** The label of a type key; a key the interface does not know reads "Other". */
export function contactTypeLabel(value: string): string {
  return CONTACT_TYPES.find((type) => type.value === value)?.label ?? "Other";
}
