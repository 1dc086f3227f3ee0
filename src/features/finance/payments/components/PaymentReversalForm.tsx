import { useState } from "react";
import { BusyButton, dangerButtonClass, formInputClass } from "@/components/form";
import type { FinanceEvent, Invoice } from "@/features/finance/api/financeRecords";
import { useRequestKey } from "@/features/finance/hooks/useRequestKey";
import { formatCents } from "@/records/money";
import type { PaymentWriteSet } from "../api/paymentWrites";

export interface PaymentReversalFormProps {
  invoice: Invoice;
  payment: FinanceEvent;
  busy: boolean;
  reverse: PaymentWriteSet["reverse"];
}

/**
 * Reverses one recorded payment. Nothing is edited or deleted: the service adds a
 * reversal event. The required reason is the only step before it; there is no prompt.
 */
export function PaymentReversalForm({ invoice, payment, busy, reverse }: PaymentReversalFormProps) {
  const [reason, setReason] = useState("");
  const [requestKey, renewKey] = useRequestKey();
  const reversing = reverse.pendingInputs.some((input) => input.paymentId === payment.id);
  const submit = (event: React.FormEvent) => {
    event.preventDefault();
    void reverse.run({ invoiceId: invoice.id, paymentId: payment.id, reversal: { reason, request_key: requestKey } });
  };
  return (
    <details className="rounded-lg border border-ink/10 p-3">
      <summary className="cursor-pointer font-semibold">
        Correct Payment #{payment.id} · {formatCents(Number(payment.detail.amount_cents) || 0)}
      </summary>
      <form className="mt-2 flex flex-wrap items-center gap-2" onSubmit={submit}>
        <input
          className={`${formInputClass} min-w-64 flex-1`}
          aria-label="Payment reversal reason"
          placeholder="Reason for reversal"
          required
          maxLength={200}
          value={reason}
          onChange={(event) => {
            setReason(event.target.value);
            renewKey();
          }}
        />
        <BusyButton busy={reversing} busyLabel="Recording…" className={dangerButtonClass} disabled={busy}>
          Reverse Payment
        </BusyButton>
      </form>
    </details>
  );
}
