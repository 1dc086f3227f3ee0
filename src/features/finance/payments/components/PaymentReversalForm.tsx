import { useState } from "react";
import { BusyButton, dangerButtonClass, formInputClass } from "@/components/form";
import type { FinanceEvent, Invoice } from "@/features/finance/api/financeRecords";
import type { FinanceActionProps } from "@/features/finance/workspace/hooks/useFinanceActions";
import { usePressedAction } from "@/features/finance/hooks/usePressedAction";
import { useRequestKey } from "@/features/finance/hooks/useRequestKey";
import { formatCents } from "@/records/money";

export interface PaymentReversalFormProps extends FinanceActionProps {
  invoice: Invoice;
  payment: FinanceEvent;
}

/**
 * Reverses one recorded payment. Nothing is edited or deleted: the service adds a
 * reversal event. The required reason is the only step before it; there is no prompt.
 */
export function PaymentReversalForm({ invoice, payment, send, run, busy }: PaymentReversalFormProps) {
  const [reason, setReason] = useState("");
  const [requestKey, renewKey] = useRequestKey();
  const pressed = usePressedAction<"reverse">(busy);
  const submit = (event: React.FormEvent) => {
    event.preventDefault();
    pressed.press("reverse");
    void run(() => send(`/invoices/${invoice.id}/payments/${payment.id}/reverse`, { reason, request_key: requestKey }));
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
        <BusyButton busy={pressed.working("reverse")} busyLabel="Recording…" className={dangerButtonClass} disabled={busy}>
          Reverse Payment
        </BusyButton>
      </form>
    </details>
  );
}
