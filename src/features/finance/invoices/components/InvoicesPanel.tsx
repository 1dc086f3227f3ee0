import { useMemo, useState } from "react";
import { Dialog } from "@/components/Dialog";
import { useConfirmation } from "@/components/ConfirmDialog";
import { formPanelClass, primaryButtonClass, secondaryButtonClass } from "@/components/form";
import type { Estimate, Invoice } from "@/features/finance/api/financeRecords";
import type { FinanceWrite } from "@/features/finance/api/financeWrites";
import type { PaymentWriteSet } from "@/features/finance/payments/api/paymentWrites";
import { useRequestKey } from "@/features/finance/hooks/useRequestKey";
import { approvedWork, defaultBillingType, type InvoiceKind, remainingToInvoiceCents } from "../lib/invoiceRules";
import { centsToDecimalText } from "@/records/money";
import type { invoiceWrites } from "../api/invoiceWrites";
import { CustomerDocument } from "@/features/finance/printing/components/CustomerDocument";
import { InvoiceEntry } from "./InvoiceEntry";
import { type InvoiceFormValues, InvoiceIssueForm } from "./InvoiceIssueForm";
import { ShowMore, usePagedCount } from "@/components/ShowMore";

export const DISCARD_INVOICE = "Discard unsaved invoice details?";

export interface InvoicesPanelProps {
  businessId: number;
  initialEstimateId: number | null;
  estimates: Estimate[];
  invoices: Invoice[];
  today: string;
  busy: boolean;
  canEdit: boolean;
  issue: FinanceWrite<typeof invoiceWrites.issue>;
  payments: PaymentWriteSet;
  notice: (text: string) => void;
}

const issuedNotice = (invoice: Invoice) =>
  `Invoice INV-${invoice.id} issued. Deposits and progress invoices count toward the approved total.`;

/** The invoices tab: the invoices with their payments and history, the issue form and the invoice preview. */
export function InvoicesPanel(props: InvoicesPanelProps) {
  const { businessId, initialEstimateId, estimates, invoices, today, busy, canEdit, issue, payments, notice } = props;
  const { confirm, confirmation } = useConfirmation();
  // Made when the tab is shown; a later start estimate does not reset it.
  const [start] = useState(() => estimates.find((entry) => entry.id === initialEstimateId));
  const [formOpen, setFormOpen] = useState(initialEstimateId !== null);
  const [changed, setChanged] = useState(false);
  const [values, setValues] = useState<InvoiceFormValues>(() => ({
    work: initialEstimateId === null ? "" : String(initialEstimateId),
    kind: defaultBillingType(start),
    amount: "",
    dueOn: today,
    smallPrint: start?.snapshot.terms ?? "",
  }));
  const [requestKey, renewKey] = useRequestKey();
  const [previewId, setPreviewId] = useState<number | null>(null);
  const { shown, more } = usePagedCount(invoices.length);

  const offered = useMemo(() => approvedWork(estimates), [estimates]);
  const work = estimates.find((entry) => String(entry.id) === values.work);
  const remaining = remainingToInvoiceCents(work, invoices);
  const preview = invoices.find((invoice) => invoice.id === previewId);

  /** Every edit of the form: a new request key, and the form counts as changed. */
  const edit = (fields: Partial<InvoiceFormValues>) => {
    setValues((current) => ({ ...current, ...fields }));
    renewKey();
    setChanged(true);
  };
  const chooseWork = (id: string) => {
    const chosen = estimates.find((entry) => String(entry.id) === id);
    edit({ work: id, kind: defaultBillingType(chosen), smallPrint: chosen?.snapshot.terms ?? "" });
  };
  const chooseKind = (kind: InvoiceKind) => edit(kind === "final" ? { kind, amount: centsToDecimalText(remaining) } : { kind });

  const resetForm = () => {
    setValues({ work: "", kind: "deposit", amount: "", dueOn: today, smallPrint: "" });
    renewKey();
    setChanged(false);
  };
  const backToInvoices = async () => {
    if (changed && !(await confirm(DISCARD_INVOICE))) return;
    setFormOpen(false);
    resetForm();
  };

  const issueInvoice = async () => {
    const outcome = await issue.run({
      estimate_id: Number(values.work),
      kind: values.kind,
      amount: values.amount,
      due_on: values.dueOn,
      small_print: values.smallPrint,
      request_key: requestKey,
    });
    if (!outcome.ok) return;
    setValues((current) => ({ ...current, amount: "" }));
    renewKey();
    setChanged(false);
    setFormOpen(false);
    notice(issuedNotice(outcome.value));
  };

  const showForm = canEdit && formOpen;
  return (
    <section className={formPanelClass}>
      <div className="flex items-center justify-between">
        <h2 className="text-lg font-semibold">Invoices</h2>
        {canEdit && !formOpen ? (
          <button
            type="button"
            className={primaryButtonClass}
            onClick={() => {
              resetForm();
              setFormOpen(true);
            }}
          >
            New Invoice
          </button>
        ) : null}
      </div>
      {showForm ? (
        <div className="space-y-3">
          <button type="button" className={secondaryButtonClass} disabled={busy} onClick={() => void backToInvoices()}>
            Back To Invoices
          </button>
          <InvoiceIssueForm
            businessId={businessId}
            values={values}
            work={work}
            offered={offered}
            remainingCents={remaining}
            busy={busy}
            issuing={issue.isPending}
            onWork={chooseWork}
            onKind={chooseKind}
            onChange={edit}
            onSubmit={() => void issueInvoice()}
          />
        </div>
      ) : invoices.length === 0 ? (
        <p>No invoices yet.</p>
      ) : (
        <>
          <ul className="space-y-2">
            {invoices.slice(0, shown).map((invoice) => (
              <InvoiceEntry
                key={invoice.id}
                invoice={invoice}
                today={today}
                busy={busy}
                canEdit={canEdit}
                payments={payments}
                notice={notice}
                onPreview={setPreviewId}
              />
            ))}
          </ul>
          <ShowMore shown={shown} total={invoices.length} onMore={more} />
        </>
      )}
      {preview ? (
        <Dialog title="Invoice Preview" wide onClose={() => setPreviewId(null)}>
          <CustomerDocument invoice={preview} inline />
        </Dialog>
      ) : null}
      {confirmation}
    </section>
  );
}
