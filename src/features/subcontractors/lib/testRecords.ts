/** Small records for the subcontractor tests. */
import type { Subcontractor, SubcontractorPayment } from "@/records/subcontractors";
import { newSubcontractorBody } from "./subcontractorForms";

export function makeSubcontractor(fields: Partial<Subcontractor> = {}): Subcontractor {
  return { id: 1, ...newSubcontractorBody(2, "Acme Electric", "electrical"), archived_at: null, ...fields };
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
