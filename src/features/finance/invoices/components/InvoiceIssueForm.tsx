import { BusyButton, Field, formInputClass, formSelectClass, primaryButtonClass } from "@/components/form";
import type { Estimate } from "@/features/finance/api/financeRecords";
import { BILLING_TYPE_LABELS, billingTypes, type InvoiceKind } from "../lib/invoiceRules";
import { centsToDecimalText, formatCents } from "@/records/money";
import { SmallPrintEditor } from "@/features/finance/small-print/components/SmallPrintEditor";
import { ApprovedWorkSelect, isOfferedWork } from "./ApprovedWorkSelect";

export interface InvoiceFormValues {
  work: string;
  kind: InvoiceKind;
  amount: string;
  dueOn: string;
  smallPrint: string;
}

interface InvoiceIssueFormProps {
  businessId: number;
  values: InvoiceFormValues;
  work: Estimate | undefined;
  offered: Estimate[];
  remainingCents: number;
  busy: boolean;
  /** The invoice is being issued. */
  issuing: boolean;
  onWork: (id: string) => void;
  onKind: (kind: InvoiceKind) => void;
  onChange: (fields: Partial<InvoiceFormValues>) => void;
  onSubmit: () => void;
}

/**
 * The issue form. The web view's own validation stops a submission with an empty
 * field or an amount outside 0.01 … the remaining total: with nothing left to
 * invoice the maximum falls below the minimum and no amount is accepted. The work
 * choice is a windowed select, so the form checks it is one of the offered works itself.
 */
export function InvoiceIssueForm({
  businessId,
  values,
  work,
  offered,
  remainingCents,
  busy,
  issuing,
  onWork,
  onKind,
  onChange,
  onSubmit,
}: InvoiceIssueFormProps) {
  return (
    <form
      className="space-y-3 rounded-lg border border-ink/10 p-4"
      onSubmit={(event) => {
        event.preventDefault();
        // The work choice is required: work that is not on offer (a replaced estimate opened from its page) is not sent.
        if (!isOfferedWork(offered, values.work)) return;
        onSubmit();
      }}
    >
      <h3 className="font-semibold">Issue invoice</h3>
      <p className="text-sm text-graphite">
        Invoice only approved work. Deposits and progress billing reduce the amount left to invoice; payment records reduce the
        balance due.
      </p>
      <ApprovedWorkSelect offered={offered} value={values.work} onChange={onWork} />
      <Field label="Billing type">
        <select className={formSelectClass} value={values.kind} onChange={(event) => onKind(event.target.value as InvoiceKind)}>
          {billingTypes(work).map((kind) => (
            <option key={kind} value={kind}>
              {BILLING_TYPE_LABELS[kind]}
            </option>
          ))}
        </select>
      </Field>
      <Field label="Invoice amount ($)">
        <input
          className={formInputClass}
          type="number"
          required
          min="0.01"
          max={centsToDecimalText(remainingCents)}
          step="0.01"
          value={values.amount}
          onChange={(event) => onChange({ amount: event.target.value })}
        />
      </Field>
      <Field label="Expiration Date">
        <input
          className={formInputClass}
          type="date"
          required
          value={values.dueOn}
          onChange={(event) => onChange({ dueOn: event.target.value })}
        />
      </Field>
      <BusyButton busy={issuing} busyLabel="Issuing…" className={primaryButtonClass} disabled={busy || !work}>
        Issue invoice
      </BusyButton>
      {work ? (
        <p className="text-sm">
          Approved {formatCents(work.snapshot.totals.total_cents)} · Remaining to invoice {formatCents(remainingCents)}
        </p>
      ) : null}
      <details>
        <summary className="cursor-pointer font-semibold">Small Print</summary>
        <div className="mt-2">
          <SmallPrintEditor
            businessId={businessId}
            value={values.smallPrint}
            onChange={(smallPrint) => onChange({ smallPrint })}
            disabled={busy}
          />
        </div>
      </details>
    </form>
  );
}
