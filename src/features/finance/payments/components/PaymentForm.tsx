import { useState, type ChangeEvent } from "react";
import { BusyButton, Field, formInputClass, formSelectClass, primaryButtonClass } from "@/components/form";
import type { Invoice } from "@/features/finance/api/financeRecords";
import type { BillingPanelProps } from "@/features/finance/workspace/hooks/useFinanceActions";
import { usePressedAction } from "@/features/finance/hooks/usePressedAction";
import { useRequestKey } from "@/features/finance/hooks/useRequestKey";
import { methodLabel, PAYMENT_METHODS } from "../lib/paymentRules";
import { centsToDecimalText } from "@/records/money";

export const PAYMENT_RECORDED = "Manual payment recorded.";

export interface PaymentFormProps extends Omit<BillingPanelProps, "canEdit"> {
  invoice: Invoice;
}

/** A manual payment against one invoice: at most its balance, paid no later than today. */
export function PaymentForm({ invoice, today, busy, send, run, notice }: PaymentFormProps) {
  const [amount, setAmount] = useState("");
  const [paidOn, setPaidOn] = useState(today);
  const [method, setMethod] = useState<string>("check");
  const [reference, setReference] = useState("");
  const [requestKey, renewKey] = useRequestKey();
  const pressed = usePressedAction<"record">(busy);

  const edit = (set: (value: string) => void) => (event: ChangeEvent<HTMLInputElement | HTMLSelectElement>) => {
    set(event.target.value);
    renewKey();
  };

  const submit = (event: React.FormEvent) => {
    event.preventDefault();
    pressed.press("record");
    void run(async () => {
      await send(`/invoices/${invoice.id}/payments`, { amount, paid_on: paidOn, method, reference, request_key: requestKey });
      setAmount("");
      setReference("");
      renewKey();
      notice(PAYMENT_RECORDED);
    });
  };

  return (
    <form className="grid gap-3 sm:grid-cols-2" onSubmit={submit}>
      <Field label="Payment ($)">
        <input
          className={formInputClass}
          type="number"
          required
          min="0.01"
          max={centsToDecimalText(invoice.balance_cents)}
          step="0.01"
          value={amount}
          onChange={edit(setAmount)}
        />
      </Field>
      <Field label="Paid on">
        <input className={formInputClass} type="date" required max={today} value={paidOn} onChange={edit(setPaidOn)} />
      </Field>
      <Field label="Method">
        <select className={formSelectClass} value={method} onChange={edit(setMethod)}>
          {PAYMENT_METHODS.map((entry) => (
            <option key={entry} value={entry}>
              {methodLabel(entry)}
            </option>
          ))}
        </select>
      </Field>
      <Field label="Reference / receipt">
        <input className={formInputClass} required maxLength={200} value={reference} onChange={edit(setReference)} />
      </Field>
      <div className="sm:col-span-2">
        <BusyButton
          busy={pressed.working("record")}
          busyLabel="Recording…"
          className={primaryButtonClass}
          disabled={busy || invoice.balance_cents <= 0}
        >
          Record Payment
        </BusyButton>
      </div>
    </form>
  );
}
