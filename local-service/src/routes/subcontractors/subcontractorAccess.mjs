// What the subcontractor routes share: finding the customer's subcontractor,
// the field schemas, and records as the service answers them with the names
// and totals it fills in.
import { publicRecord, scopedFind } from "../../access.mjs";
import { HttpError } from "../../http.mjs";
import { BUSINESSES } from "../../store/seed/businesses.mjs";
import { PROJECTS, SUBCONTRACTORS } from "../../store/seed/projects.mjs";
import { SUBCONTRACTOR_DOCUMENTS, SUBCONTRACTOR_PAYMENTS } from "../../store/seed/subcontractorRecords.mjs";
import { t, unprocessable } from "../../validation.mjs";
import { businessToday, workedBusinessIds } from "../../shared/businesses.mjs";
import { maySeeProject } from "../../shared/projectAccess.mjs";

export const SUBCONTRACTOR_AREA = { role: "employee", area: "subcontractors" };

const optionalText = (max = 255) => t.string({ nullable: true, trim: true, max });

export const SUBCONTRACTOR_FIELDS = {
  business_id: t.integer({ required: true }),
  company_name: t.string({ required: true, trim: true, max: 255 }),
  // Trades and statuses are kept as sent: a key the client does not know is shown as itself.
  trade: t.string({ required: true, trim: true, min: 1, max: 64 }),
  primary_contact: optionalText(),
  phone: optionalText(64),
  email: t.string({ nullable: true, trim: true, max: 255, email: true }),
  address: optionalText(2000),
  status: t.enum(["active", "inactive", "pending", "do_not_use"], { required: true }),
  preferred: t.boolean(),
  license_number: optionalText(128),
  license_expiration: t.date({ nullable: true }),
  general_liability_expires: t.date({ nullable: true }),
  workers_compensation_expires: t.date({ nullable: true }),
  w9_received: t.boolean(),
  general_liability_waived: t.boolean(),
  workers_compensation_waived: t.boolean(),
  license_waived: t.boolean(),
  w9_waived: t.boolean(),
  notes: optionalText(10000),
  is_archived: t.boolean(),
};

export const DOCUMENT_FIELDS = {
  document_type: t.string({ required: true, trim: true, min: 1, max: 64 }),
  title: t.string({ required: true, trim: true, max: 255 }),
  file_url: optionalText(2000),
  issue_date: t.date({ nullable: true }),
  expiration_date: t.date({ nullable: true }),
  notes: optionalText(10000),
};

const PAYMENT_COMMON = {
  project_id: t.integer({ nullable: true }),
  payment_date: t.date({ required: true }),
  amount: t.dollars({ required: true }),
  payment_method: optionalText(64),
  check_number: optionalText(64),
  notes: optionalText(10000),
};

export const NEW_PAYMENT_FIELDS = { business_id: t.integer({ required: true }), ...PAYMENT_COMMON };
export const PAYMENT_CHANGE_FIELDS = { ...PAYMENT_COMMON, expected_updated_at: t.datetime({ required: true }) };

/** The customer's subcontractor of the path's id, in a business the user works in; 404 otherwise. */
export function findSubcontractor({ store, customer, user, params }, id = params.id) {
  const entry = scopedFind(store.table(SUBCONTRACTORS), customer, id, "Subcontractor not found.");
  if (!workedBusinessIds(store, customer, user).has(entry.business_id)) throw new HttpError(404, "Subcontractor not found.");
  return entry;
}

/** A document or payment of the customer whose subcontractor is still there; 404 otherwise. */
export function findRecord(context, table, detail) {
  const { store, customer, user } = context;
  const record = scopedFind(store.table(table), customer, context.params.id, detail);
  // Of a subcontractor the user may not see, the record reads as missing too.
  const subcontractor = store.table(SUBCONTRACTORS).get(record.subcontractor_id);
  if (!subcontractor || !workedBusinessIds(store, customer, user).has(subcontractor.business_id))
    throw new HttpError(404, detail);
  return record;
}

/** Refuses a business the user does not work in. */
export function requireBusiness({ store, customer, user }, businessId, loc = ["body", "business_id"]) {
  if (!workedBusinessIds(store, customer, user).has(businessId)) {
    throw unprocessable(loc, "Choose one of your businesses.");
  }
}

/** The project of a payment, or null; one the user may not see reads as unknown. */
export function paymentProject({ store, customer, user }, projectId) {
  if (projectId === null || projectId === undefined) return null;
  const project = store.table(PROJECTS).get(projectId);
  if (!project || !maySeeProject(store, customer, user, project))
    throw unprocessable(["body", "project_id"], "Project not found.");
  return project;
}

/** Archiving keeps both markers in step. */
export function setArchived(entry, archived, now) {
  entry.is_archived = archived;
  entry.archived_at = archived ? (entry.archived_at ?? now) : null;
}

/** An instant after `previous`, so every change gets a new concurrency token even when the clock stands still. */
export function nextInstant(store, previous) {
  const now = store.now().getTime();
  const last = previous ? Date.parse(previous) : Number.NEGATIVE_INFINITY;
  return new Date(Math.max(now, last + 1)).toISOString();
}

export function publicPayment(store, payment) {
  const project = payment.project_id === null ? null : store.table(PROJECTS).get(payment.project_id);
  const business = store.table(BUSINESSES).get(payment.business_id);
  return { ...publicRecord(payment), project_name: project?.name ?? null, business_name: business?.name ?? "" };
}

const cents = (amount) => Math.round(Number(amount) * 100);

/** Sums of one subcontractor's payments for this month, this year (in its business's zone) and ever. */
export function paymentTotals(store, payments, businessId) {
  const today = businessToday(store, businessId);
  const sum = (test) => payments.filter(test).reduce((total, payment) => total + cents(payment.amount), 0) / 100;
  return {
    paid_this_month: sum((payment) => payment.payment_date.slice(0, 7) === today.slice(0, 7)),
    paid_this_year: sum((payment) => payment.payment_date.slice(0, 4) === today.slice(0, 4)),
    lifetime_paid: sum(() => true),
  };
}

export function documentsOf(store, subcontractorId) {
  return store.table(SUBCONTRACTOR_DOCUMENTS).where((document) => document.subcontractor_id === subcontractorId);
}

export function paymentsOf(store, subcontractorId) {
  return store.table(SUBCONTRACTOR_PAYMENTS).where((payment) => payment.subcontractor_id === subcontractorId);
}
