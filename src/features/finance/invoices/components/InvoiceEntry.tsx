import { useState } from "react";
import { formButtonClass } from "@/components/form";
import type { Invoice } from "@/features/finance/api/financeRecords";
import { formatFinanceDate } from "@/features/finance/lib/formatFinanceDate";
import { unreversedPayments } from "@/features/finance/payments/lib/paymentRules";
import { formatCents } from "@/records/money";
import { FinanceEventHistory } from "@/features/finance/history/components/FinanceEventHistory";
import { PaymentForm } from "@/features/finance/payments/components/PaymentForm";
import { customerOf } from "@/features/finance/payments/components/PaymentsPanel";
import { PaymentReversalForm } from "@/features/finance/payments/components/PaymentReversalForm";
import type { PaymentWriteSet } from "@/features/finance/payments/api/paymentWrites";

interface InvoiceEntryProps {
  invoice: Invoice;
  today: string;
  busy: boolean;
  canEdit: boolean;
  payments: PaymentWriteSet;
  notice: (text: string) => void;
  onPreview: (invoiceId: number) => void;
}

/** One invoice: its figures, and once opened its payment form, preview, history and payment corrections. */
export function InvoiceEntry({ invoice, today, busy, canEdit, payments, notice, onPreview }: InvoiceEntryProps) {
  // The inside is drawn once opened: a long list stays light.
  const [opened, setOpened] = useState(false);
  return (
    <li>
      <details className="rounded-lg border border-ink/10 p-3" onToggle={(event) => event.currentTarget.open && setOpened(true)}>
        <summary className="cursor-pointer">
          <h3 className="inline font-semibold">
            INV-{invoice.id} · {customerOf(invoice)}
          </h3>
          <span className="block text-sm text-graphite">
            EST-{invoice.estimate_id} · Expires {formatFinanceDate(invoice.snapshot.due_on)}
          </span>
          <span className="mt-1 flex flex-wrap gap-x-4 text-sm">
            <span>Invoiced {formatCents(invoice.amount_cents)}</span>
            <span>Paid {formatCents(invoice.paid_cents)}</span>
            <strong>Balance {formatCents(invoice.balance_cents)}</strong>
            <span className="text-graphite">View Details</span>
          </span>
        </summary>
        {opened ? (
          <div className="mt-3 space-y-3">
            {canEdit ? (
              <PaymentForm invoice={invoice} today={today} busy={busy} record={payments.record} notice={notice} />
            ) : null}
            <button type="button" className={formButtonClass} onClick={() => onPreview(invoice.id)}>
              Preview
            </button>
            <details>
              <summary className="cursor-pointer font-semibold">Payment & invoice history</summary>
              <div className="mt-2">
                <FinanceEventHistory events={invoice.history} />
              </div>
            </details>
            {canEdit
              ? unreversedPayments(invoice).map((payment) => (
                  <PaymentReversalForm
                    key={payment.id}
                    invoice={invoice}
                    payment={payment}
                    busy={busy}
                    reverse={payments.reverse}
                  />
                ))
              : null}
          </div>
        ) : null}
      </details>
    </li>
  );
}
