// The business's finance history, its saved small-print messages, and the
// estimate and invoice lists (their writes come with the estimate and invoice routes).
import { created } from "../../http.mjs";
import { ESTIMATES, FINANCE_EVENTS, INVOICES, SAVED_MESSAGES } from "../../store/seed/finance.mjs";
import { t } from "../../validation.mjs";
import { invoiceWithPayments } from "../../shared/invoiceFigures.mjs";
import {
  BUSINESS_PATH,
  FINANCE_AREA,
  FINANCE_WRITE,
  businessRecords,
  financeBusiness,
  financeRecord,
  financeWriteBusiness,
} from "./financeAccess.mjs";

const MESSAGE = {
  title: t.string({ required: true, trim: true, max: 100 }),
  body: t.string({ required: true, trim: true, max: 5000 }),
};

const newestFirst = (a, b) => (a.created_at < b.created_at ? 1 : a.created_at > b.created_at ? -1 : b.id - a.id);

export const routes = [
  {
    method: "GET",
    path: `${BUSINESS_PATH}/history`,
    ...FINANCE_AREA,
    handler: (context) => businessRecords(context.store.table(FINANCE_EVENTS), financeBusiness(context)).sort(newestFirst),
  },
  {
    method: "GET",
    path: `${BUSINESS_PATH}/messages`,
    ...FINANCE_AREA,
    handler: (context) => businessRecords(context.store.table(SAVED_MESSAGES), financeBusiness(context)),
  },
  {
    method: "POST",
    path: `${BUSINESS_PATH}/messages`,
    ...FINANCE_WRITE,
    body: MESSAGE,
    handler(context) {
      const businessId = financeWriteBusiness(context);
      const message = context.store
        .table(SAVED_MESSAGES)
        .insert({ customer_id: context.customer.id, business_id: businessId, ...context.input });
      return created(financeRecord(message));
    },
  },
  {
    method: "GET",
    path: `${BUSINESS_PATH}/estimates`,
    ...FINANCE_AREA,
    handler: (context) => businessRecords(context.store.table(ESTIMATES), financeBusiness(context)),
  },
  {
    method: "GET",
    path: `${BUSINESS_PATH}/invoices`,
    ...FINANCE_AREA,
    handler(context) {
      const businessId = financeBusiness(context);
      const events = businessRecords(context.store.table(FINANCE_EVENTS), businessId);
      return businessRecords(context.store.table(INVOICES), businessId).map((invoice) => invoiceWithPayments(invoice, events));
    },
  },
];
