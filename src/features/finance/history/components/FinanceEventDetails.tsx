import type { FinanceEvent } from "@/features/finance/api/financeRecords";
import { formatFinanceDate } from "@/features/finance/lib/formatFinanceDate";
import { formatCents } from "@/records/money";

export const KNOWN_EVENT_KINDS = ["invoice_issued", "payment_recorded", "payment_reversed"];

const text = (value: unknown) => (value === undefined || value === null ? "" : String(value));
const titleCase = (value: unknown) =>
  text(value)
    .replace(/_/g, " ")
    .replace(/(^|\s)(\S)/g, (_, space: string, first: string) => space + first.toUpperCase());
const cents = (value: unknown) => formatCents(Number(value) || 0);

function rowsOf(event: FinanceEvent): [string, string][] {
  const detail = event.detail ?? {};
  switch (event.kind) {
    case "invoice_issued":
      return [
        ["Amount", cents(detail.amount_cents)],
        ["Invoice Type", titleCase(detail.kind)],
      ];
    case "payment_recorded":
      return [
        ["Amount", cents(detail.amount_cents)],
        ["Paid On", formatFinanceDate(text(detail.paid_on))],
        ["Method", titleCase(detail.method)],
        ["Reference", text(detail.reference)],
      ];
    case "payment_reversed":
      return [
        ["Amount Reversed", cents(Math.abs(Number(detail.amount_cents) || 0))],
        ["Payment", `Payment #${text(detail.payment_event_id)}`],
        ["Reason", text(detail.reason)],
      ];
    default:
      return [];
  }
}

/** The labelled details of a known event kind. */
export function FinanceEventDetails({ event }: { event: FinanceEvent }) {
  return (
    <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-1 text-sm">
      {rowsOf(event).map(([label, value]) => (
        <div key={label} className="contents">
          <dt className="font-medium text-graphite">{label}</dt>
          <dd>{value || "Not Provided"}</dd>
        </div>
      ))}
    </dl>
  );
}
