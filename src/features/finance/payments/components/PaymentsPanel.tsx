import { useMemo, useState } from "react";
import { formPanelClass, primaryButtonClass, secondaryButtonClass } from "@/components/form";
import type { Invoice } from "@/features/finance/api/financeRecords";
import { formatFinanceDate } from "@/features/finance/lib/formatFinanceDate";
import { methodLabel, paymentsOf, unpaidInvoices, type PaymentEntry } from "../lib/paymentRules";
import { formatCents } from "@/records/money";
import type { PaymentWriteSet } from "../api/paymentWrites";
import { PaymentForm } from "./PaymentForm";
import { PaymentReversalForm } from "./PaymentReversalForm";
import { ShowMore, usePagedCount } from "@/components/ShowMore";
import { UnpaidInvoiceSelect } from "./UnpaidInvoiceSelect";

export const NO_UNPAID = "No unpaid invoices. Create an invoice before recording a payment.";

export interface PaymentsPanelProps {
  invoices: Invoice[];
  today: string;
  busy: boolean;
  canEdit: boolean;
  payments: PaymentWriteSet;
  notice: (text: string) => void;
}

export const customerOf = (invoice: Invoice) => invoice.snapshot.estimate.customer;

interface PaymentRowProps {
  entry: PaymentEntry;
  canEdit: boolean;
  busy: boolean;
  reverse: PaymentWriteSet["reverse"];
}

function PaymentRow({ entry, canEdit, busy, reverse }: PaymentRowProps) {
  const { invoice, payment, reversed } = entry;
  const detail = payment.detail;
  // The inside is drawn once opened: thousands of payments stay light.
  const [opened, setOpened] = useState(false);
  return (
    <li>
      <details className="rounded-lg border border-ink/10 p-3" onToggle={(event) => event.currentTarget.open && setOpened(true)}>
        <summary className="flex cursor-pointer items-center justify-between gap-4">
          <span>
            <strong>
              {customerOf(invoice)} · INV-{invoice.id}
            </strong>
            <span className="block text-sm text-graphite">
              {formatFinanceDate(String(detail.paid_on ?? ""))} · {methodLabel(detail.method)}
              {reversed ? " · Reversed" : ""}
            </span>
          </span>
          <strong>{formatCents(Number(detail.amount_cents) || 0)}</strong>
        </summary>
        {opened ? (
          <div className="mt-2 space-y-2 text-sm">
            <p>Reference: {String(detail.reference ?? "")}</p>
            {canEdit && !reversed ? (
              <PaymentReversalForm invoice={invoice} payment={payment} busy={busy} reverse={reverse} />
            ) : null}
          </div>
        ) : null}
      </details>
    </li>
  );
}

/** Every payment of the business, newest first, and the recording of a new one against an unpaid invoice. */
export function PaymentsPanel({ invoices, today, busy, canEdit, payments: writes, notice }: PaymentsPanelProps) {
  const [recording, setRecording] = useState(false);
  const [chosen, setChosen] = useState("");
  const payments = useMemo(() => paymentsOf(invoices), [invoices]);
  const unpaid = useMemo(() => unpaidInvoices(invoices), [invoices]);
  // A business's payments grow to thousands: drawn a page at a time.
  const { shown, more } = usePagedCount(payments.length);
  const chosenInvoice = invoices.find((invoice) => String(invoice.id) === chosen);

  const stopRecording = () => {
    setRecording(false);
    setChosen("");
  };

  return (
    <section className={formPanelClass}>
      <div className="flex items-center justify-between">
        <h2 className="text-lg font-semibold">Payments</h2>
        {canEdit && !recording ? (
          <button type="button" className={primaryButtonClass} onClick={() => setRecording(true)}>
            Record Payment
          </button>
        ) : null}
      </div>
      {recording ? (
        <div className="space-y-3">
          <button type="button" className={secondaryButtonClass} disabled={busy} onClick={stopRecording}>
            Back To Payments
          </button>
          {unpaid.length > 0 ? (
            <>
              <UnpaidInvoiceSelect unpaid={unpaid} value={chosen} disabled={busy} onChange={setChosen} />
              {chosenInvoice ? (
                <PaymentForm
                  key={chosenInvoice.id}
                  invoice={chosenInvoice}
                  today={today}
                  busy={busy}
                  record={writes.record}
                  notice={(text) => {
                    notice(text);
                    stopRecording();
                  }}
                />
              ) : null}
            </>
          ) : (
            <p>{NO_UNPAID}</p>
          )}
        </div>
      ) : payments.length === 0 ? (
        <p>No payments recorded yet.</p>
      ) : (
        <>
          <ul className="space-y-2">
            {payments.slice(0, shown).map((entry) => (
              <PaymentRow key={entry.payment.id} entry={entry} canEdit={canEdit} busy={busy} reverse={writes.reverse} />
            ))}
          </ul>
          <ShowMore shown={shown} total={payments.length} onMore={more} />
        </>
      )}
    </section>
  );
}
