/** The payment add form, the payment list and the in-place payment editor. */
import { useMemo, useState } from "react";
import { Pencil, Save, Trash2 } from "lucide-react";
import { formButtonClass, primaryButtonClass, BusyButton } from "@/components/form";
import { ShowMore, usePagedCount } from "@/components/ShowMore";
import { todayInTimeZone } from "@/lib/dates";
import { weakMemo } from "@/lib/weakMemo";
import type {
  NewSubcontractorPayment,
  Subcontractor,
  SubcontractorPayment,
  SubcontractorPaymentChanges,
  ValueList,
} from "@/records/subcontractors";
import { formatDate, formatMoney } from "../lib/formatting";
import {
  paymentBody,
  paymentChangesBody,
  paymentEditValues,
  type PaymentEditValues,
  type PaymentFormValues,
} from "../lib/subcontractorForms";
import { useAddForm } from "../hooks/useAddForm";
import { FormAlert } from "./FormAlert";
import { AddFormFrame, LabeledInput, LabeledTextArea, LabeledWindowedSelect, addGridClass } from "./formPieces";

export interface OfferedProject {
  id: number;
  business_id: number;
  name: string;
}

const NO_PROJECT: ValueList = [["", "No project"]];

/** The business's projects as choices, kept per project list: a large business has thousands. */
const projectOptions = weakMemo((projects: readonly OfferedProject[], businessId: number): ValueList =>
  projects.filter((project) => project.business_id === businessId).map((project) => [String(project.id), project.name] as const),
);

/** Today in the business's zone; "UTC" (not the general default zone) when the business or its zone is missing. */
export function paymentStartDate(timezone: string | null | undefined, now: Date = new Date()): string {
  return todayInTimeZone(timezone || "UTC", now);
}

export function SubcontractorPaymentForm({
  subcontractor,
  projects,
  businesses,
  isSaving,
  onSubmit,
}: {
  subcontractor: Subcontractor;
  projects: readonly OfferedProject[];
  businesses: ReadonlyMap<number, { timezone?: string | null }>;
  isSaving: boolean;
  onSubmit: (body: NewSubcontractorPayment) => Promise<string | null>;
}) {
  const { values, set, error, submit } = useAddForm<PaymentFormValues, NewSubcontractorPayment>(
    () => ({
      date: paymentStartDate(businesses.get(subcontractor.business_id)?.timezone),
      amount: "",
      project: "",
      method: "",
      checkNumber: "",
    }),
    // The date and the project stay for the next payment.
    (typed) => ({ ...typed, amount: "", method: "", checkNumber: "" }),
    onSubmit,
  );
  const offered = projectOptions(projects, subcontractor.business_id);
  return (
    <AddFormFrame heading="Payment History">
      <form
        aria-label="Add payment"
        onSubmit={async (event) => {
          event.preventDefault();
          const body = paymentBody(values, subcontractor.business_id);
          if (body && !isSaving) await submit(body);
        }}
      >
        <FormAlert message={error} />
        <div className={addGridClass}>
          <LabeledInput label="Date" type="date" value={values.date} onChange={set("date")} />
          <LabeledInput label="Amount" type="number" step="0.01" value={values.amount} onChange={set("amount")} />
          <LabeledWindowedSelect
            label="Project"
            value={values.project}
            onChange={set("project")}
            leading={NO_PROJECT}
            options={offered}
          />
          <LabeledInput label="Method" value={values.method} onChange={set("method")} />
          <LabeledInput label="Check #" value={values.checkNumber} onChange={set("checkNumber")} />
        </div>
        <BusyButton
          busy={isSaving}
          busyLabel="Adding…"

          disabled={isSaving || values.amount.trim() === ""}
          className={`${primaryButtonClass} mt-3 disabled:opacity-50`}
        >
          Add
        </BusyButton>
      </form>
    </AddFormFrame>
  );
}

function PaymentEditor({
  payment,
  projects,
  isSaving,
  onSave,
  onClose,
}: {
  payment: SubcontractorPayment;
  projects: readonly OfferedProject[];
  isSaving: boolean;
  onSave: (payment: SubcontractorPayment, body: SubcontractorPaymentChanges) => Promise<string | null>;
  onClose: () => void;
}) {
  const [values, setValues] = useState<PaymentEditValues>(() => paymentEditValues(payment));
  // The token of the payment as it was when the editor opened.
  const [expected] = useState(payment.updated_at);
  const [error, setError] = useState<string | null>(null);
  const set = (key: keyof PaymentEditValues) => (value: string) => setValues((current) => ({ ...current, [key]: value }));
  const offered = projectOptions(projects, payment.business_id);
  const leading = useMemo<ValueList>(
    () =>
      payment.project_id !== null && !offered.some(([id]) => id === String(payment.project_id))
        ? [...NO_PROJECT, [String(payment.project_id), payment.project_name ?? "Current project"]]
        : NO_PROJECT,
    [offered, payment.project_id, payment.project_name],
  );
  return (
    <form
      aria-label={`Edit payment from ${formatDate(payment.payment_date)}`}
      className="space-y-3 rounded-lg border border-pine/40 p-3"
      onSubmit={async (event) => {
        event.preventDefault();
        if (isSaving) return;
        const body = paymentChangesBody(values, expected);
        if (!body) return;
        setError(null);
        const failure = await onSave(payment, body);
        if (failure) setError(failure);
        else onClose();
      }}
    >
      <div className="grid gap-3 md:grid-cols-3">
        <LabeledInput label="Date" type="date" required value={values.date} onChange={set("date")} />
        <LabeledInput label="Amount" type="number" step="0.01" required value={values.amount} onChange={set("amount")} />
        <LabeledWindowedSelect
          label="Project"
          value={values.project}
          onChange={set("project")}
          leading={leading}
          options={offered}
        />
        <LabeledInput label="Method" value={values.method} onChange={set("method")} />
        <LabeledInput label="Check #" value={values.checkNumber} onChange={set("checkNumber")} />
      </div>
      <LabeledTextArea label="Notes" value={values.notes} onChange={set("notes")} />
      <FormAlert message={error} />
      <div className="flex gap-2">
        <BusyButton
          busy={isSaving}
          disabled={isSaving || !values.date || values.amount.trim() === ""}
          className={`${primaryButtonClass} disabled:opacity-50`}
        >
          <Save aria-hidden="true" className="h-4 w-4" />
          Save
        </BusyButton>
        <button type="button" disabled={isSaving} onClick={onClose} className={formButtonClass}>
          Cancel
        </button>
      </div>
    </form>
  );
}

export function SubcontractorPaymentList({
  payments,
  projects,
  isSaving,
  onSave,
  onDelete,
}: {
  payments: readonly SubcontractorPayment[];
  projects: readonly OfferedProject[];
  isSaving: boolean;
  onSave: (payment: SubcontractorPayment, body: SubcontractorPaymentChanges) => Promise<string | null>;
  onDelete: (payment: SubcontractorPayment) => void;
}) {
  const [editingId, setEditingId] = useState<number | null>(null);
  // Years of payments run to hundreds: drawn a page at a time. A payment being edited stays drawn
  // even when newer payments push it past the drawn page, so its editor and typed changes are kept.
  const { shown, more } = usePagedCount(payments.length);
  const drawn = useMemo(
    () => payments.filter((payment, index) => index < shown || payment.id === editingId),
    [payments, shown, editingId],
  );
  if (payments.length === 0) return <p className="text-sm text-graphite">No payments yet.</p>;
  return (
    <>
      <ul aria-label="Payments" className="space-y-2">
        {drawn.map((payment) => {
          const date = formatDate(payment.payment_date);
          if (payment.id === editingId) {
            return (
              <li key={payment.id}>
                <PaymentEditor
                  payment={payment}
                  projects={projects}
                  isSaving={isSaving}
                  onSave={onSave}
                  onClose={() => setEditingId(null)}
                />
              </li>
            );
          }
          const first = [date, formatMoney(payment.amount)];
          if (payment.project_name) first.push(payment.project_name);
          const second = [payment.payment_method, payment.notes].filter(Boolean).join(" · ");
          return (
            <li key={payment.id} className="flex items-start justify-between gap-3 rounded-lg border border-ink/10 p-3 text-sm">
              <div>
                <p className="text-ink">
                  {first.join(" · ")}
                  {payment.check_number && ` · Check ${payment.check_number}`}
                </p>
                {second && <p className="text-graphite">{second}</p>}
              </div>
              <div className="flex gap-1">
                <button
                  type="button"
                  aria-label={`Edit payment from ${date}`}
                  onClick={() => setEditingId(payment.id)}
                  className="rounded-lg p-2 hover:bg-linen"
                >
                  <Pencil aria-hidden="true" className="h-4 w-4" />
                </button>
                <button
                  type="button"
                  aria-label={`Delete payment from ${date}`}
                  onClick={() => onDelete(payment)}
                  className="rounded-lg p-2 hover:bg-linen"
                >
                  <Trash2 aria-hidden="true" className="h-4 w-4" />
                </button>
              </div>
            </li>
          );
        })}
      </ul>
      <ShowMore shown={shown} total={payments.length} onMore={more} />
    </>
  );
}
