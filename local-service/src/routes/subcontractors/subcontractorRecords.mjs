// A subcontractor's documents and payments: add, delete, and the payment edit
// guarded by the `updated_at` the editor read.
import { publicRecord as customerFree } from "../../access.mjs";
import { HttpError, created, noContent } from "../../http.mjs";
import { recordHistory } from "../../history.mjs";
import { SUBCONTRACTOR_DOCUMENTS, SUBCONTRACTOR_PAYMENTS } from "../../store/seed/subcontractorRecords.mjs";
import { validationFailure, missingField, unprocessable } from "../../validation.mjs";
import {
  DOCUMENT_FIELDS,
  NEW_PAYMENT_FIELDS,
  PAYMENT_CHANGE_FIELDS,
  SUBCONTRACTOR_AREA,
  findRecord,
  findSubcontractor,
  nextInstant,
  paymentProject,
  publicPayment,
} from "./subcontractorAccess.mjs";

export const STALE_PAYMENT =
  "This payment was changed by someone else. Close the editor to see the latest values, then try again.";

/** One history event on the subcontractor for a change of its paperwork or payments. */
function noteChange(context, subcontractor, eventType, summary) {
  recordHistory(context, {
    eventType,
    objectType: "subcontractor",
    record: subcontractor,
    title: subcontractor.company_name,
    summary,
    category: "financial",
  });
}

export const routes = [
  {
    method: "POST",
    path: "/subcontractors/:id/documents",
    ...SUBCONTRACTOR_AREA,
    body: DOCUMENT_FIELDS,
    handler(context) {
      const { store, customer, input } = context;
      const subcontractor = findSubcontractor(context);
      const now = store.now().toISOString();
      const document = store.table(SUBCONTRACTOR_DOCUMENTS).insert({
        customer_id: customer.id,
        subcontractor_id: subcontractor.id,
        file_url: null,
        issue_date: null,
        expiration_date: null,
        notes: null,
        ...input,
        created_at: now,
        updated_at: now,
      });
      noteChange(context, subcontractor, "create", `Document added to ${subcontractor.company_name}: ${document.title}`);
      return created(customerFree(document));
    },
  },
  {
    method: "DELETE",
    path: "/subcontractors/records/documents/:id",
    ...SUBCONTRACTOR_AREA,
    handler(context) {
      const document = findRecord(context, SUBCONTRACTOR_DOCUMENTS, "Document not found.");
      const subcontractor = findSubcontractor(context, document.subcontractor_id);
      context.store.table(SUBCONTRACTOR_DOCUMENTS).delete(document.id);
      noteChange(context, subcontractor, "delete", `Document deleted from ${subcontractor.company_name}: ${document.title}`);
      return noContent();
    },
  },
  {
    method: "POST",
    path: "/subcontractors/:id/payments",
    ...SUBCONTRACTOR_AREA,
    body: NEW_PAYMENT_FIELDS,
    handler(context) {
      const { store, customer, input } = context;
      const subcontractor = findSubcontractor(context);
      // A payment belongs to its subcontractor's business, whatever the body says.
      if (input.business_id !== subcontractor.business_id) {
        throw unprocessable(["body", "business_id"], "The payment must belong to the subcontractor's business.");
      }
      paymentProject(context, input.project_id);
      const now = store.now().toISOString();
      const payment = store.table(SUBCONTRACTOR_PAYMENTS).insert({
        customer_id: customer.id,
        subcontractor_id: subcontractor.id,
        project_id: null,
        payment_method: null,
        check_number: null,
        notes: null,
        ...input,
        created_at: now,
        updated_at: now,
      });
      noteChange(
        context,
        subcontractor,
        "create",
        `Payment recorded for ${subcontractor.company_name}: ${payment.amount.toFixed(2)}`,
      );
      return created(publicPayment(store, payment));
    },
  },
  {
    method: "PATCH",
    path: "/subcontractors/records/payments/:id",
    ...SUBCONTRACTOR_AREA,
    body: PAYMENT_CHANGE_FIELDS,
    partial: true,
    handler(context) {
      const { store, input } = context;
      const payment = findRecord(context, SUBCONTRACTOR_PAYMENTS, "Payment not found.");
      const subcontractor = findSubcontractor(context, payment.subcontractor_id);
      const { expected_updated_at: expected, ...changes } = input;
      if (expected === undefined || expected === null) {
        throw validationFailure([missingField(["body", "expected_updated_at"])]);
      }
      if (Date.parse(expected) !== Date.parse(payment.updated_at)) throw new HttpError(409, STALE_PAYMENT);
      if ("project_id" in changes) paymentProject(context, changes.project_id);
      for (const key of ["payment_date", "amount"]) if (changes[key] === null) delete changes[key];
      Object.assign(payment, changes, { updated_at: nextInstant(store, payment.updated_at) });
      noteChange(
        context,
        subcontractor,
        "update",
        `Payment changed for ${subcontractor.company_name}: ${payment.amount.toFixed(2)}`,
      );
      return publicPayment(store, payment);
    },
  },
  {
    method: "DELETE",
    path: "/subcontractors/records/payments/:id",
    ...SUBCONTRACTOR_AREA,
    handler(context) {
      const payment = findRecord(context, SUBCONTRACTOR_PAYMENTS, "Payment not found.");
      const subcontractor = findSubcontractor(context, payment.subcontractor_id);
      context.store.table(SUBCONTRACTOR_PAYMENTS).delete(payment.id);
      noteChange(
        context,
        subcontractor,
        "delete",
        `Payment deleted for ${subcontractor.company_name}: ${payment.amount.toFixed(2)}`,
      );
      return noContent();
    },
  },
];
