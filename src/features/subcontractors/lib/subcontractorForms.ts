/**
 * The values of the page's forms and the request bodies built from them: the
 * new subcontractor, the details form with its waivers, documents and payments.
 */
import { isBlankText } from "@/lib/blankText";
import type {
  NewSubcontractor,
  NewSubcontractorDocument,
  NewSubcontractorPayment,
  Subcontractor,
  SubcontractorDetailsBody,
  SubcontractorPayment,
  SubcontractorPaymentChanges,
} from "@/records/subcontractors";

/** Trimmed text, or null when nothing remains. */
export function optionalText(value: string): string | null {
  const trimmed = value.trim();
  return trimmed ? trimmed : null;
}

export function newSubcontractorBody(businessId: number, companyName: string, trade: string): NewSubcontractor {
  return {
    business_id: businessId,
    company_name: companyName.trim(),
    trade,
    primary_contact: null,
    phone: null,
    email: null,
    address: null,
    status: "active",
    preferred: false,
    license_number: null,
    license_expiration: null,
    general_liability_expires: null,
    workers_compensation_expires: null,
    w9_received: false,
    general_liability_waived: false,
    workers_compensation_waived: false,
    license_waived: false,
    w9_waived: false,
    notes: null,
    is_archived: false,
  };
}

/** The details form: text fields as text (null as empty), `business_id` as text, booleans as they are. */
export interface DetailsFormValues {
  business_id: string;
  company_name: string;
  trade: string;
  status: string;
  primary_contact: string;
  phone: string;
  email: string;
  address: string;
  license_number: string;
  license_expiration: string;
  general_liability_expires: string;
  workers_compensation_expires: string;
  notes: string;
  w9_received: boolean;
  w9_waived: boolean;
  general_liability_waived: boolean;
  workers_compensation_waived: boolean;
  license_waived: boolean;
}

export function detailsFormValues(subcontractor: Subcontractor): DetailsFormValues {
  const text = (value: string | null) => value ?? "";
  return {
    business_id: String(subcontractor.business_id),
    company_name: subcontractor.company_name,
    trade: subcontractor.trade,
    status: subcontractor.status,
    primary_contact: text(subcontractor.primary_contact),
    phone: text(subcontractor.phone),
    email: text(subcontractor.email),
    address: text(subcontractor.address),
    license_number: text(subcontractor.license_number),
    license_expiration: text(subcontractor.license_expiration),
    general_liability_expires: text(subcontractor.general_liability_expires),
    workers_compensation_expires: text(subcontractor.workers_compensation_expires),
    notes: text(subcontractor.notes),
    w9_received: subcontractor.w9_received,
    w9_waived: subcontractor.w9_waived,
    general_liability_waived: subcontractor.general_liability_waived,
    workers_compensation_waived: subcontractor.workers_compensation_waived,
    license_waived: subcontractor.license_waived,
  };
}

/** A waived expiry is sent as null; the date typed before stays in the form. */
const expiry = (date: string, waived: boolean) => (waived ? null : optionalText(date));

export function detailsBody(values: DetailsFormValues): SubcontractorDetailsBody {
  return {
    business_id: Number(values.business_id),
    company_name: values.company_name.trim(),
    trade: values.trade,
    status: values.status,
    primary_contact: optionalText(values.primary_contact),
    phone: optionalText(values.phone),
    email: optionalText(values.email),
    address: optionalText(values.address),
    license_number: optionalText(values.license_number),
    license_expiration: expiry(values.license_expiration, values.license_waived),
    general_liability_expires: expiry(values.general_liability_expires, values.general_liability_waived),
    workers_compensation_expires: expiry(values.workers_compensation_expires, values.workers_compensation_waived),
    w9_received: values.w9_received,
    general_liability_waived: values.general_liability_waived,
    workers_compensation_waived: values.workers_compensation_waived,
    license_waived: values.license_waived,
    w9_waived: values.w9_waived,
    notes: optionalText(values.notes),
  };
}

export interface DocumentFormValues {
  type: string;
  title: string;
  link: string;
  expiration: string;
}

export const EMPTY_DOCUMENT_FORM: DocumentFormValues = { type: "certificate_of_insurance", title: "", link: "", expiration: "" };

/** The body of a new document, or null while the title is blank. */
export function documentBody(values: DocumentFormValues): NewSubcontractorDocument | null {
  const title = values.title.trim();
  if (isBlankText(title)) return null;
  return {
    document_type: values.type,
    title,
    file_url: optionalText(values.link),
    issue_date: null,
    expiration_date: values.expiration || null,
    notes: null,
  };
}

export interface PaymentFormValues {
  date: string;
  amount: string;
  project: string;
  method: string;
  checkNumber: string;
}

/** The finite number typed, or null for blank or unreadable text. */
export function readAmount(text: string): number | null {
  if (!text.trim()) return null;
  const amount = Number(text);
  return Number.isFinite(amount) ? amount : null;
}

const projectChoice = (value: string) => (value ? Number(value) : null);

/** The body of a new payment, or null unless the amount is a number above 0. */
export function paymentBody(values: PaymentFormValues, businessId: number): NewSubcontractorPayment | null {
  const amount = readAmount(values.amount);
  if (amount === null || amount <= 0) return null;
  return {
    business_id: businessId,
    project_id: projectChoice(values.project),
    payment_date: values.date,
    amount,
    payment_method: optionalText(values.method),
    check_number: optionalText(values.checkNumber),
    notes: null,
  };
}

export interface PaymentEditValues {
  date: string;
  amount: string;
  project: string;
  method: string;
  checkNumber: string;
  notes: string;
}

export function paymentEditValues(payment: SubcontractorPayment): PaymentEditValues {
  return {
    date: payment.payment_date,
    // The shortest decimal text of the number: 1250.5 stays 1250.5, 300 stays 300.
    amount: String(payment.amount),
    project: payment.project_id === null ? "" : String(payment.project_id),
    method: payment.payment_method ?? "",
    checkNumber: payment.check_number ?? "",
    notes: payment.notes ?? "",
  };
}

/** The body of a payment edit, or null for an empty date or an amount that is not a number of 0 or more. */
export function paymentChangesBody(values: PaymentEditValues, expectedUpdatedAt: string): SubcontractorPaymentChanges | null {
  const amount = readAmount(values.amount);
  if (!values.date || amount === null || amount < 0) return null;
  return {
    project_id: projectChoice(values.project),
    payment_date: values.date,
    amount,
    payment_method: optionalText(values.method),
    check_number: optionalText(values.checkNumber),
    notes: optionalText(values.notes),
    expected_updated_at: expectedUpdatedAt,
  };
}

/**
 * After a failed add, the typed values come back into the fields the form
 * emptied, unless the user has typed something new there since.
 */
export function restoreTyped<T extends object>(current: T, emptied: T, typed: T): T {
  const next = { ...current };
  for (const key of Object.keys(typed) as (keyof T)[]) {
    if (current[key] === emptied[key]) next[key] = typed[key];
  }
  return next;
}
