/**
 * Subcontractor records as the service sends them, the value lists and the
 * request bodies. Dates are "YYYY-MM-DD" business dates; instants are ISO 8601;
 * money is decimal dollars (1250.5), not cents.
 */

export interface Subcontractor {
  id: number;
  business_id: number;
  company_name: string;
  trade: string;
  primary_contact: string | null;
  phone: string | null;
  email: string | null;
  address: string | null;
  status: string;
  preferred: boolean;
  license_number: string | null;
  license_expiration: string | null;
  general_liability_expires: string | null;
  workers_compensation_expires: string | null;
  w9_received: boolean;
  general_liability_waived: boolean;
  workers_compensation_waived: boolean;
  license_waived: boolean;
  w9_waived: boolean;
  notes: string | null;
  /** Kept in step with `archived_at` by the service. */
  is_archived: boolean;
  archived_at: string | null;
}

export interface SubcontractorDocument {
  id: number;
  subcontractor_id: number;
  document_type: string;
  title: string;
  /** A link, or where the paper copy lies; shown as text. */
  file_url: string | null;
  issue_date: string | null;
  expiration_date: string | null;
  notes: string | null;
  created_at: string;
  updated_at: string;
}

export interface SubcontractorPayment {
  id: number;
  subcontractor_id: number;
  business_id: number;
  project_id: number | null;
  project_name: string | null;
  business_name: string;
  payment_date: string;
  amount: number;
  payment_method: string | null;
  check_number: string | null;
  notes: string | null;
  created_at: string;
  /** The concurrency token of an edit. */
  updated_at: string;
}

export interface SubcontractorTotals {
  paid_this_month: number;
  paid_this_year: number;
  lifetime_paid: number;
}

export interface SubcontractorDetail {
  subcontractor: Subcontractor;
  totals: SubcontractorTotals;
  documents: SubcontractorDocument[];
  payments: SubcontractorPayment[];
}

export interface SubcontractorPaymentSummary {
  paid_this_year: number;
}

export type NewSubcontractor = Omit<Subcontractor, "id" | "archived_at">;
export type SubcontractorDetailsBody = Omit<NewSubcontractor, "preferred" | "is_archived">;
/** A partial update: absent fields keep their values. */
export type SubcontractorChanges = Partial<Omit<Subcontractor, "id" | "archived_at">>;

export type NewSubcontractorDocument = Pick<
  SubcontractorDocument,
  "document_type" | "title" | "file_url" | "issue_date" | "expiration_date" | "notes"
>;

export type NewSubcontractorPayment = Pick<
  SubcontractorPayment,
  "business_id" | "project_id" | "payment_date" | "amount" | "payment_method" | "check_number" | "notes"
>;

export type SubcontractorPaymentChanges = Omit<NewSubcontractorPayment, "business_id"> & { expected_updated_at: string };

/** A (key, label) value list; its order is the order of every choice built from it. */
export type ValueList = ReadonlyArray<readonly [key: string, label: string]>;

export const SUBCONTRACTOR_TRADES: ValueList = [
  ["electrical", "Electrical"],
  ["plumbing", "Plumbing"],
  ["concrete", "Concrete"],
  ["roofing", "Roofing"],
  ["painting", "Painting"],
  ["hvac", "HVAC"],
  ["excavation", "Excavation"],
  ["flooring", "Flooring"],
  ["framing", "Framing"],
  ["drywall", "Drywall"],
  ["finish_carpentry", "Finish Carpentry"],
  ["other", "Other"],
];

export const SUBCONTRACTOR_STATUSES: ValueList = [
  ["active", "Active"],
  ["inactive", "Inactive"],
  ["pending", "Pending"],
  ["do_not_use", "Do Not Use"],
];

export const SUBCONTRACTOR_DOCUMENT_TYPES: ValueList = [
  ["certificate_of_insurance", "Certificate of Insurance"],
  ["additional_insured", "Additional Insured"],
  ["w9", "W-9"],
  ["license", "License"],
  ["contract", "Contract"],
  ["photo", "Photo"],
  ["note", "Note"],
];

/** The label of a key, or the key itself when the list does not know it. */
export function valueLabel(list: ValueList, key: string): string {
  return list.find(([candidate]) => candidate === key)?.[1] ?? key;
}

/** A deleted document as it is posted again to bring it back. */
export function documentUndoBody({
  id: _id,
  subcontractor_id: _subcontractor,
  created_at: _created,
  updated_at: _updated,
  ...body
}: SubcontractorDocument): NewSubcontractorDocument {
  return body;
}

/** A deleted payment as it is posted again to bring it back. */
export function paymentUndoBody({
  id: _id,
  subcontractor_id: _subcontractor,
  project_name: _project,
  business_name: _business,
  created_at: _created,
  updated_at: _updated,
  ...body
}: SubcontractorPayment): NewSubcontractorPayment {
  return body;
}
