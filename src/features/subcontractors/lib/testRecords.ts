/** Small records for the subcontractor tests. */
import type { Subcontractor, SubcontractorPayment } from "../api/subcontractorRecords";

export function makeSubcontractor(fields: Partial<Subcontractor> = {}): Subcontractor {
  return {
    id: 1,
    business_id: 2,
    company_name: "Acme Electric",
    trade: "electrical",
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
    archived_at: null,
    ...fields,
  };
}

export function makePayment(fields: Partial<SubcontractorPayment> = {}): SubcontractorPayment {
  return {
    id: 50,
    subcontractor_id: 1,
    business_id: 2,
    project_id: null,
    project_name: null,
    business_name: "North Shop",
    payment_date: "2026-03-05",
    amount: 1250.5,
    payment_method: null,
    check_number: null,
    notes: null,
    created_at: "2026-03-05T10:00:00Z",
    updated_at: "2026-03-05T10:00:00Z",
    ...fields,
  };
}
