// Invoices against approved work, the payments recorded against them and the
// reversal of a payment. Each write adds its finance event to the invoice's and
// the business's history, and each is recognised when its request is repeated.
import { created, HttpError } from "../../http.mjs";
import { ESTIMATES, FINANCE_EVENTS, INVOICES } from "../../store/seed/finance.mjs";
import { t, unprocessable } from "../../validation.mjs";
import { businessToday } from "../../shared/businesses.mjs";
import {
  BUSINESS_PATH,
  FINANCE_WRITE,
  businessRecords,
  financeRecord,
  financeWriteBusiness,
  findInBusiness,
  recordFinanceEvent,
} from "./financeAccess.mjs";
import { billedCents, invoiceWithPayments } from "../../shared/invoiceFigures.mjs";
import { centsToDollars, PRICE_TEXT, priceToCents } from "./priceText.mjs";
import { earlierWrite, rememberWrite, REQUEST_KEY } from "./requestKeys.mjs";

export const INVOICE_KINDS = ["deposit", "progress", "final", "change_order"];
export const PAYMENT_METHODS = ["cash", "check", "bank_transfer", "other"];

const INVOICE = {
  estimate_id: t.integer({ required: true }),
  kind: t.enum(INVOICE_KINDS, { required: true }),
  amount: PRICE_TEXT,
  due_on: t.date({ required: true }),
  small_print: t.string({ max: 5000, default: "" }),
  request_key: REQUEST_KEY,
};

const PAYMENT = {
  amount: PRICE_TEXT,
  paid_on: t.date({ required: true }),
  method: t.enum(PAYMENT_METHODS, { required: true }),
  // The form requires a reference or receipt for every payment.
  reference: t.string({ required: true, trim: true, max: 200 }),
  request_key: REQUEST_KEY,
};

const REVERSAL = {
  reason: t.string({ required: true, trim: true, max: 200 }),
  request_key: REQUEST_KEY,
};

export const NOT_APPROVED_WORK = "Only approved work can be invoiced.";
export const PAID_IN_FULL = "This invoice is paid in full.";
export const ALREADY_REVERSED = "This payment is already reversed.";

const refuse = (field, message) => unprocessable(["body", field], message);

/** The fields a request asks for, without its key: a repeat must ask for the same. */
const askedFor = ({ request_key: _key, ...fields }, target = {}) => ({ ...target, ...fields });

function invoiceAnswer(store, businessId, invoice) {
  return invoiceWithPayments(financeRecord(invoice), businessRecords(store.table(FINANCE_EVENTS), businessId));
}

function findInvoice(context, businessId) {
  return findInBusiness(context.store.table(INVOICES), businessId, Number(context.params.invoiceId), "Invoice not found.");
}

/** A change order is billed only as a change order; an estimate never is. A final invoice bills all that is left. */
function refuseKind(work, kind, amountCents, remaining) {
  if (work.kind === "change_order" && kind !== "change_order")
    throw refuse("kind", "A change order is billed as a change order invoice.");
  if (work.kind !== "change_order" && kind === "change_order")
    throw refuse("kind", "Only a change order is billed as a change order invoice.");
  if (remaining <= 0) throw refuse("amount", "Nothing is left to invoice on this work.");
  if (amountCents <= 0) throw refuse("amount", "The amount must be above $0.00.");
  if (amountCents > remaining) throw refuse("amount", `The amount exceeds the ${centsToDollars(remaining)} left to invoice.`);
  if (kind === "final" && amountCents !== remaining)
    throw refuse("amount", `A final invoice bills the whole ${centsToDollars(remaining)} left to invoice.`);
}

function issueInvoice(context) {
  const { store, input } = context;
  const businessId = financeWriteBusiness(context);
  const repeated = earlierWrite(store, businessId, "invoice", input.request_key, askedFor(input));
  if (repeated !== null) return invoiceAnswer(store, businessId, store.table(INVOICES).get(repeated));

  const work = findInBusiness(store.table(ESTIMATES), businessId, input.estimate_id, "Estimate not found.");
  if (work.status !== "approved") throw new HttpError(409, NOT_APPROVED_WORK);
  const amountCents = priceToCents(input.amount);
  const billed = billedCents(store, work.id);
  const remaining = work.snapshot.totals.total_cents - billed;
  refuseKind(work, input.kind, amountCents, remaining);

  const invoice = store.table(INVOICES).insert({
    customer_id: context.customer.id,
    business_id: businessId,
    estimate_id: work.id,
    kind: input.kind,
    amount_cents: amountCents,
    snapshot: {
      estimate: structuredClone(work.snapshot),
      due_on: input.due_on,
      small_print: input.small_print,
      previously_billed_cents: billed,
      remaining_after_cents: remaining - amountCents,
    },
    created_at: store.now().toISOString(),
  });
  recordFinanceEvent(
    context,
    businessId,
    "invoice_issued",
    { amount_cents: amountCents, kind: input.kind },
    { estimate_id: work.id, invoice_id: invoice.id },
  );
  rememberWrite(store, context.customer.id, businessId, "invoice", input.request_key, askedFor(input), invoice.id);
  return created(invoiceAnswer(store, businessId, invoice));
}

function recordPayment(context) {
  const { store, input } = context;
  const businessId = financeWriteBusiness(context);
  const invoice = findInvoice(context, businessId);
  const asked = askedFor(input, { invoice_id: invoice.id });
  const repeated = earlierWrite(store, businessId, "payment", input.request_key, asked);
  if (repeated !== null) return financeRecord(store.table(FINANCE_EVENTS).get(repeated));

  if (input.paid_on > businessToday(store, businessId)) throw refuse("paid_on", "The payment date cannot be after today.");
  const { balance_cents: balance } = invoiceAnswer(store, businessId, invoice);
  if (balance <= 0) throw new HttpError(409, PAID_IN_FULL);
  const amountCents = priceToCents(input.amount);
  if (amountCents <= 0) throw refuse("amount", "The payment must be above $0.00.");
  if (amountCents > balance) throw refuse("amount", `The payment exceeds the balance of ${centsToDollars(balance)}.`);

  const detail = { amount_cents: amountCents, paid_on: input.paid_on, method: input.method, reference: input.reference };
  const payment = recordFinanceEvent(context, businessId, "payment_recorded", detail, { invoice_id: invoice.id });
  rememberWrite(store, context.customer.id, businessId, "payment", input.request_key, asked, payment.id);
  return created(financeRecord(payment));
}

function reversePayment(context) {
  const { store, input } = context;
  const businessId = financeWriteBusiness(context);
  const invoice = findInvoice(context, businessId);
  const payment = store.table(FINANCE_EVENTS).get(Number(context.params.paymentEventId));
  if (!payment || payment.invoice_id !== invoice.id || payment.kind !== "payment_recorded")
    throw new HttpError(404, "Payment not found.");
  const asked = askedFor(input, { payment_event_id: payment.id });
  const repeated = earlierWrite(store, businessId, "reversal", input.request_key, asked);
  if (repeated !== null) return financeRecord(store.table(FINANCE_EVENTS).get(repeated));

  const events = store.table(FINANCE_EVENTS).where((event) => event.invoice_id === invoice.id);
  if (events.some((event) => event.kind === "payment_reversed" && event.detail.payment_event_id === payment.id))
    throw new HttpError(409, ALREADY_REVERSED);
  const detail = { amount_cents: -payment.detail.amount_cents, payment_event_id: payment.id, reason: input.reason };
  const reversal = recordFinanceEvent(context, businessId, "payment_reversed", detail, { invoice_id: invoice.id });
  rememberWrite(store, context.customer.id, businessId, "reversal", input.request_key, asked, reversal.id);
  return created(financeRecord(reversal));
}

export const routes = [
  { method: "POST", path: `${BUSINESS_PATH}/invoices`, ...FINANCE_WRITE, body: INVOICE, handler: issueInvoice },
  {
    method: "POST",
    path: `${BUSINESS_PATH}/invoices/:invoiceId/payments`,
    ...FINANCE_WRITE,
    body: PAYMENT,
    handler: recordPayment,
  },
  {
    method: "POST",
    path: `${BUSINESS_PATH}/invoices/:invoiceId/payments/:paymentEventId/reverse`,
    ...FINANCE_WRITE,
    body: REVERSAL,
    handler: reversePayment,
  },
];
