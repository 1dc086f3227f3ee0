import { useState, type ChangeEvent } from "react";
import { BusyButton, Field, formInputClass, formSelectClass, primaryButtonClass } from "@/components/form";
import type { Invoice } from "@/features/finance/api/financeRecords";
import { useRequestKey } from "@/features/finance/hooks/useRequestKey";
import { methodLabel, PAYMENT_METHODS } from "../lib/paymentRules";
import { centsToDecimalText } from "@/records/money";
import type { PaymentWriteSet } from "../api/paymentWrites";

export const PAYMENT_RECORDED = "Manual payment recorded.";

export interface PaymentFormProps {
  invoice: Invoice;
  today: string;
  busy: boolean;
  record: PaymentWriteSet["record"];
  notice: (text: string) => void;
}

/** A manual payment against one invoice: at most its balance, paid no later than today. */
export function PaymentForm({ invoice, today, busy, record, notice }: PaymentFormProps) {
  const [amount, setAmount] = useState("");
  const [paidOn, setPaidOn] = useState(today);
  const [method, setMethod] = useState<string>("check");
  const [reference, setReference] = useState("");
  const [requestKey, renewKey] = useRequestKey();
  const recording = record.pendingInputs.some((input) => input.invoiceId === invoice.id);

  const edit = (set: (value: string) => void) => (event: ChangeEvent<HTMLInputElement | HTMLSelectElement>) => {
    set(event.target.value);
    renewKey();
  };

  const submit = async (event: React.FormEvent) => {
    event.preventDefault();
    const payment = { amount, paid_on: paidOn, method, reference, request_key: requestKey };
    const outcome = await record.run({ invoiceId: invoice.id, payment });
    if (!outcome.ok) return;
    setAmount("");
    setReference("");
    renewKey();
    notice(PAYMENT_RECORDED);
  };

  return (
    <form className="grid gap-3 sm:grid-cols-2" onSubmit={(event) => void submit(event)}>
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
          busy={recording}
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
