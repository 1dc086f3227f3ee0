// The subcontractor register beyond the few the projects seed assigns: every
// status and trade (one trade key the client does not know), expiry dates
// expired, today, within and beyond 30 days, missing or waived, every W-9
// combination, archived and preferred ones, one left behind by a business that
// is gone; with documents and payments, some of them on a project of another
// business or an archived project. Dates are counted from the service clock.
import { recordHistory } from "../../history.mjs";
import { BUSINESSES } from "./businesses.mjs";
import { PROJECTS, SUBCONTRACTORS } from "./projects.mjs";

export const SUBCONTRACTOR_DOCUMENTS = "subcontractor-documents";
export const SUBCONTRACTOR_PAYMENTS = "subcontractor-payments";

const TRADES = [
  "electrical",
  "plumbing",
  "concrete",
  "roofing",
  "painting",
  "hvac",
  "excavation",
  "flooring",
  "framing",
  "drywall",
  "finish_carpentry",
  "other",
  "masonry",
];
const STATUSES = ["active", "active", "active", "inactive", "pending", "do_not_use"];
const NAMES = [
  "Summit",
  "Redline",
  "Bluebird",
  "Granite",
  "Cascade",
  "Ironwood",
  "Juniper",
  "Keystone",
  "Lakeshore",
  "Mesa",
  "Northwind",
  "Oakridge",
  "Prairie",
  "Quarry",
  "Riverbend",
];
const KINDS = [
  "Electric",
  "Plumbing",
  "Concrete",
  "Roofing",
  "Painters",
  "Air",
  "Excavating",
  "Floors",
  "Framers",
  "Drywall",
  "Millwork",
  "Services",
  "Masonry",
];
// Days from today to an expiry; null is a missing date.
const EXPIRY_OFFSETS = [-40, -1, 0, 12, 30, 31, 120, 400, null];
const METHODS = ["Check", "ACH", "Card", null];
const DOCUMENT_TYPES = ["certificate_of_insurance", "additional_insured", "w9", "license", "contract", "photo", "note"];

const PER_CUSTOMER = 38;

function subcontractorFields(index, businessId, context) {
  const expiry = (shift) => {
    const offset = EXPIRY_OFFSETS[(index + shift) % EXPIRY_OFFSETS.length];
    return offset === null ? null : context.date(offset);
  };
  const archived = index % 11 === 10;
  return {
    business_id: businessId,
    company_name: `${NAMES[index % NAMES.length]} ${KINDS[index % KINDS.length]}${index >= NAMES.length ? ` ${Math.floor(index / NAMES.length) + 1}` : ""}`,
    trade: TRADES[index % TRADES.length],
    primary_contact: index % 4 === 3 ? null : `Contact ${index + 1}`,
    phone: index % 5 === 4 ? null : `555-01${String(index % 100).padStart(2, "0")}`,
    email: index % 3 === 0 ? `office${index}@subs.example` : null,
    address: index % 6 === 0 ? `${200 + index} Industrial Way\nSuite ${index % 9}` : null,
    status: STATUSES[index % STATUSES.length],
    preferred: index % 7 === 0,
    license_number: index % 2 === 0 ? `LIC-${10000 + index}` : null,
    license_expiration: expiry(2),
    general_liability_expires: expiry(0),
    workers_compensation_expires: expiry(4),
    w9_received: index % 4 === 1 || index % 4 === 3,
    w9_waived: index % 4 === 2 || index % 4 === 3,
    general_liability_waived: index % 10 === 5,
    workers_compensation_waived: index % 8 === 3,
    license_waived: index % 9 === 4,
    notes: index % 5 === 0 ? "Prefers morning starts.\nCall before delivery." : null,
    is_archived: archived,
    archived_at: archived ? context.at(-20 - index) : null,
  };
}

/** Seeds `count` subcontractors (with paperwork) over the customer's businesses, numbering from `start`. */
export function seedCustomerSubcontractors(store, context, customerId, { count = PER_CUSTOMER, start = 0 } = {}) {
  const customer = store.customers.get(customerId);
  const businesses = store
    .table(BUSINESSES)
    .where((business) => business.customer_id === customerId && !business.deleted_at && !business.is_personal);
  if (!customer || businesses.length === 0) return;
  const projects = store.table(PROJECTS).where((project) => project.customer_id === customerId);
  for (let offset = 0; offset < count; offset += 1) {
    const index = start + offset;
    const business = businesses[index % businesses.length];
    const entry = store.table(SUBCONTRACTORS).insert({
      customer_id: customerId,
      ...subcontractorFields(index, business.id, context),
      created_at: context.at(-300 + (index % 200)),
    });
    recordHistory(
      { store, customer },
      {
        eventType: "create",
        objectType: "subcontractor",
        record: entry,
        title: entry.company_name,
        occurredAt: context.at(-300 + (index % 200)),
      },
    );
    seedPaperwork(store, context, customerId, entry, index, projects);
  }
}

function seedPaperwork(store, context, customerId, entry, index, projects) {
  const own = projects.filter((project) => project.business_id === entry.business_id && !project.archived_at);
  const archivedProject = projects.find((project) => project.business_id === entry.business_id && project.archived_at);
  const otherBusiness = projects.find((project) => project.business_id !== entry.business_id);
  for (let number = 0; number < index % 3; number += 1) {
    const type = DOCUMENT_TYPES[(index + number) % DOCUMENT_TYPES.length];
    const at = context.at(-60 - number * 30);
    store.table(SUBCONTRACTOR_DOCUMENTS).insert({
      customer_id: customerId,
      subcontractor_id: entry.id,
      document_type: number === 1 && index % 5 === 0 ? "lien_waiver" : type,
      title: `${type === "w9" ? "W-9" : "Certificate"} ${2025 + number}`,
      file_url: number === 0 ? `https://files.example/subs/${entry.id}/${number}.pdf` : "Paper copy in the office binder",
      issue_date: context.date(-90 - number * 30),
      expiration_date: number === 0 ? context.date(200 - index) : null,
      notes: null,
      created_at: at,
      updated_at: at,
    });
  }
  const paymentCount = index % 5;
  for (let number = 0; number < paymentCount; number += 1) {
    const project =
      number === 1 && index % 4 === 0
        ? otherBusiness
        : number === 2 && index % 3 === 0
          ? archivedProject
          : number === 0
            ? null
            : own[(index + number) % Math.max(own.length, 1)];
    const at = context.at(-number * 40 - (index % 20));
    store.table(SUBCONTRACTOR_PAYMENTS).insert({
      customer_id: customerId,
      subcontractor_id: entry.id,
      business_id: entry.business_id,
      project_id: project?.id ?? null,
      payment_date: context.date(-number * 40 - (index % 20)),
      amount: Math.round((250 + ((index * 137 + number * 911) % 9000)) * 100 + (number % 2) * 50) / 100,
      payment_method: METHODS[(index + number) % METHODS.length],
      check_number: METHODS[(index + number) % METHODS.length] === "Check" ? String(1000 + index * 5 + number) : null,
      notes: number === 2 ? "Progress payment" : null,
      created_at: at,
      updated_at: at,
    });
  }
}

export default {
  name: "subcontractor-records",
  seed(store, context) {
    for (const customer of store.customers.all()) seedCustomerSubcontractors(store, context, customer.id);
    // Left behind by a business that is gone: stored, never listed.
    const first = store.customers.all()[0];
    if (first) {
      store
        .table(SUBCONTRACTORS)
        .insert({ customer_id: first.id, ...subcontractorFields(0, 999_999, context), company_name: "Orphaned Haulers" });
    }
  },
  grow(store, context, { count, customerId }) {
    const existing = store.table(SUBCONTRACTORS).where((entry) => entry.customer_id === customerId).length;
    seedCustomerSubcontractors(store, context, customerId, { count, start: existing });
  },
};
