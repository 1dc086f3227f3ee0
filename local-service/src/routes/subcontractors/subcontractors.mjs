// Subcontractors: the register of each workspace (list, create, change,
// archive, restore, permanent delete), one subcontractor's detail with its
// totals, the payment summary, and their assignment to projects.
import { publicRecord as customerFree, scoped } from "../../access.mjs";
import { created, noContent } from "../../http.mjs";
import { recordHistory } from "../../history.mjs";
import { createRecord, deleteRecord } from "../../records.mjs";
import { PROJECT_SUBCONTRACTORS, SUBCONTRACTORS } from "../../store/seed/projects.mjs";
import {
  SUBCONTRACTOR_DOCUMENTS,
  SUBCONTRACTOR_PAYMENTS,
  seedCustomerSubcontractors,
} from "../../store/seed/subcontractorRecords.mjs";
import { seedContext } from "../../store/seed/context.mjs";
import { t, unprocessable } from "../../validation.mjs";
import { LIST_QUERY, PROJECT_WRITE, requireVisibleProject, publicRecord, scopedList } from "../../shared/projectAccess.mjs";
import {
  SUBCONTRACTOR_AREA,
  SUBCONTRACTOR_FIELDS,
  documentsOf,
  findSubcontractor,
  paymentTotals,
  paymentsOf,
  publicPayment,
  requireBusiness,
  setArchived,
} from "./subcontractorAccess.mjs";
import { businessToday, workedBusinessIds } from "../../shared/businesses.mjs";

const assignedTo = (store, project) =>
  store
    .table(PROJECT_SUBCONTRACTORS)
    .where((entry) => entry.project_id === project.id)
    .map((entry) => store.table(SUBCONTRACTORS).get(entry.subcontractor_id))
    .filter(Boolean);

const FALSE_MARKERS = [
  "preferred",
  "w9_received",
  "general_liability_waived",
  "workers_compensation_waived",
  "license_waived",
  "w9_waived",
  "is_archived",
];
// A subcontractor's history is named by its company.
const subcontractorHistory = (entry) => ({ objectType: "subcontractor", title: entry.company_name });

export const routes = [
  {
    method: "GET",
    path: "/subcontractors",
    ...SUBCONTRACTOR_AREA,
    query: LIST_QUERY,
    handler: (context) => scopedList(context, context.store.table(SUBCONTRACTORS)),
  },
  {
    method: "GET",
    path: "/subcontractors/payment-summary",
    ...SUBCONTRACTOR_AREA,
    handler({ store, customer, user }) {
      // Over every business the user works in: the request names no workspace.
      const businesses = workedBusinessIds(store, customer, user);
      const payments = scoped(store.table(SUBCONTRACTOR_PAYMENTS), customer).filter((payment) =>
        businesses.has(payment.business_id),
      );
      const cents = payments
        .filter((payment) => payment.payment_date.slice(0, 4) === businessToday(store, payment.business_id).slice(0, 4))
        .reduce((total, payment) => total + Math.round(payment.amount * 100), 0);
      return { paid_this_year: cents / 100 };
    },
  },
  {
    method: "GET",
    path: "/subcontractors/project/:id",
    role: "employee",
    area: "projects",
    handler: (context) => assignedTo(context.store, requireVisibleProject(context)).map(publicRecord),
  },
  {
    method: "PUT",
    path: "/subcontractors/project/:id",
    ...PROJECT_WRITE,
    body: { subcontractor_ids: t.list(t.integer(), { required: true }) },
    handler(context) {
      const { store, customer, input } = context;
      const project = requireVisibleProject(context);
      const ids = [...new Set(input.subcontractor_ids)];
      ids.forEach((id, index) => {
        const entry = store.table(SUBCONTRACTORS).get(id);
        // Only the project's own business's active subcontractors; another customer's id reads as unknown.
        if (!entry || entry.customer_id !== customer.id || entry.business_id !== project.business_id || entry.is_archived) {
          throw unprocessable(["body", "subcontractor_ids", index], `Subcontractor ${id} cannot be assigned to this project`);
        }
      });
      for (const entry of store.table(PROJECT_SUBCONTRACTORS).where((row) => row.project_id === project.id))
        store.table(PROJECT_SUBCONTRACTORS).delete(entry.id);
      for (const id of ids)
        store.table(PROJECT_SUBCONTRACTORS).insert({ customer_id: customer.id, project_id: project.id, subcontractor_id: id });
      recordHistory(context, {
        eventType: "update",
        objectType: "project",
        record: project,
        summary: `Project subcontractors updated: ${project.name}`,
      });
      return noContent();
    },
  },
  {
    method: "POST",
    path: "/subcontractors",
    ...SUBCONTRACTOR_AREA,
    body: SUBCONTRACTOR_FIELDS,
    handler(context) {
      const { store, customer, input } = context;
      requireBusiness(context, input.business_id);
      const now = store.now().toISOString();
      const fields = Object.fromEntries(FALSE_MARKERS.map((key) => [key, input[key] ?? false]));
      const entry = createRecord(
        context,
        SUBCONTRACTORS,
        {
          customer_id: customer.id,
          primary_contact: null,
          phone: null,
          email: null,
          address: null,
          license_number: null,
          license_expiration: null,
          general_liability_expires: null,
          workers_compensation_expires: null,
          notes: null,
          ...input,
          ...fields,
          archived_at: fields.is_archived ? now : null,
          created_at: now,
        },
        subcontractorHistory,
      );
      return created(customerFree(entry));
    },
  },
  {
    method: "GET",
    path: "/subcontractors/:id",
    ...SUBCONTRACTOR_AREA,
    handler(context) {
      const { store } = context;
      const entry = findSubcontractor(context);
      const payments = paymentsOf(store, entry.id);
      return {
        subcontractor: customerFree(entry),
        totals: paymentTotals(store, payments, entry.business_id),
        documents: documentsOf(store, entry.id).map(customerFree),
        payments: payments.map((payment) => publicPayment(store, payment)),
      };
    },
  },
  {
    method: "PATCH",
    path: "/subcontractors/:id",
    ...SUBCONTRACTOR_AREA,
    body: SUBCONTRACTOR_FIELDS,
    partial: true,
    handler(context) {
      const { store, input } = context;
      const entry = findSubcontractor(context);
      if (input.business_id !== undefined) requireBusiness(context, input.business_id);
      const { is_archived: archived, ...changes } = input;
      for (const key of FALSE_MARKERS) if (changes[key] === null) changes[key] = false;
      Object.assign(entry, changes);
      if (archived !== undefined && archived !== null) setArchived(entry, archived, store.now().toISOString());
      // A move to another business keeps payments with the business they were made for.
      recordHistory(context, { eventType: "update", objectType: "subcontractor", record: entry, title: entry.company_name });
      return customerFree(entry);
    },
  },
  {
    method: "DELETE",
    path: "/subcontractors/:id",
    ...SUBCONTRACTOR_AREA,
    handler(context) {
      const entry = findSubcontractor(context);
      setArchived(entry, true, context.store.now().toISOString());
      recordHistory(context, {
        eventType: "update",
        objectType: "subcontractor",
        record: entry,
        title: entry.company_name,
        summary: `Subcontractor archived: ${entry.company_name}`,
      });
      return noContent();
    },
  },
  {
    method: "POST",
    path: "/subcontractors/:id/restore",
    ...SUBCONTRACTOR_AREA,
    handler(context) {
      const entry = findSubcontractor(context);
      setArchived(entry, false, null);
      recordHistory(context, {
        eventType: "update",
        objectType: "subcontractor",
        record: entry,
        title: entry.company_name,
        summary: `Subcontractor restored: ${entry.company_name}`,
      });
      return customerFree(entry);
    },
  },
  {
    method: "DELETE",
    path: "/subcontractors/:id/permanent",
    ...SUBCONTRACTOR_AREA,
    handler(context) {
      const { store } = context;
      const entry = findSubcontractor(context);
      for (const document of documentsOf(store, entry.id)) store.table(SUBCONTRACTOR_DOCUMENTS).delete(document.id);
      for (const payment of paymentsOf(store, entry.id)) store.table(SUBCONTRACTOR_PAYMENTS).delete(payment.id);
      for (const link of store.table(PROJECT_SUBCONTRACTORS).where((row) => row.subcontractor_id === entry.id))
        store.table(PROJECT_SUBCONTRACTORS).delete(link.id);
      deleteRecord(context, SUBCONTRACTORS, entry, subcontractorHistory);
      return noContent();
    },
  },
];

export const testRoutes = [
  {
    // For measurements: `count` more subcontractors over the demo customer's own businesses.
    method: "POST",
    path: "/subcontractors/load",
    handler({ store, body }) {
      const count = Number.isInteger(body?.count) && body.count > 0 ? Math.min(body.count, 20_000) : 2000;
      const start = store.table(SUBCONTRACTORS).where((entry) => entry.customer_id === 1).length;
      seedCustomerSubcontractors(store, seedContext(store.now()), 1, { count, start });
      return { subcontractors: store.table(SUBCONTRACTORS).where((entry) => entry.customer_id === 1).length };
    },
  },
];
