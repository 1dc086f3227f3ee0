// What keeps a business from being deleted: work that is still under way in it.
// A deleted business drops out of the time clock and the finance pages, so a
// shift left clocked in or an invoice with money still due would be stranded.
import { invoiceWithPayments } from "../../shared/invoiceFigures.mjs";
import { FINANCE_EVENTS, INVOICES } from "../../store/seed/finance.mjs";
import { TIME_ENTRIES } from "../../store/seed/timekeeping.mjs";

const counted = (count, one, many) => `${count} ${count === 1 ? one : many}`;

/** The business's running shifts and invoices with a balance due. */
export function openRecordsOf(store, business) {
  const ofBusiness = (record) => record.customer_id === business.customer_id && record.business_id === business.id;
  const runningShifts = store.table(TIME_ENTRIES).where((entry) => ofBusiness(entry) && entry.clock_out_at === null).length;
  const invoices = store.table(INVOICES).where(ofBusiness);
  const events = invoices.length === 0 ? [] : store.table(FINANCE_EVENTS).where(ofBusiness);
  const unpaidInvoices = invoices.filter((invoice) => invoiceWithPayments(invoice, events).balance_cents > 0).length;
  return { runningShifts, unpaidInvoices };
}

/** The refusal's explanation, or null when nothing is open. */
export function openRecordsRefusal(store, business) {
  const { runningShifts, unpaidInvoices } = openRecordsOf(store, business);
  const open = [];
  const steps = [];
  if (runningShifts > 0) {
    open.push(counted(runningShifts, "shift still clocked in", "shifts still clocked in"));
    steps.push("clock out the open shifts");
  }
  if (unpaidInvoices > 0) {
    open.push(counted(unpaidInvoices, "invoice with a balance due", "invoices with a balance due"));
    steps.push("record or reverse the payments still due");
  }
  if (open.length === 0) return null;
  const todo = steps.join(" and ");
  return `${business.name} cannot be deleted while it has open records: ${open.join(" and ")}. First ${todo}.`;
}
