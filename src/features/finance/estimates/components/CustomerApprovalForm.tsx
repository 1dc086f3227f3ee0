import { useState } from "react";
import { BusyButton, Field, formInputClass, primaryButtonClass } from "@/components/form";
import type { Estimate, EstimateApproval } from "@/features/finance/api/financeRecords";

interface CustomerApprovalFormProps {
  estimate: Estimate;
  today: string;
  busy: boolean;
  /** The approval is being recorded. */
  approving: boolean;
  onApprove: (approval: EstimateApproval) => void;
}

/** Records who approved the estimate, with what evidence and when (never after today). */
export function CustomerApprovalForm({ estimate, today, busy, approving, onApprove }: CustomerApprovalFormProps) {
  const [approvedBy, setApprovedBy] = useState("");
  const [reference, setReference] = useState("");
  const [approvedOn, setApprovedOn] = useState(today);
  return (
    <details>
      <summary className="cursor-pointer font-semibold">Customer Approval</summary>
      <form
        className="mt-2 space-y-3"
        onSubmit={(event) => {
          event.preventDefault();
          onApprove({ expected_version: estimate.version, approved_by: approvedBy, reference, approved_on: approvedOn });
        }}
      >
        <Field label="Customer approval name">
          <input className={formInputClass} required value={approvedBy} onChange={(event) => setApprovedBy(event.target.value)} />
        </Field>
        <Field label="Approval reference / evidence">
          <input
            className={formInputClass}
            required
            placeholder="Signed copy, email, or verbal record"
            value={reference}
            onChange={(event) => setReference(event.target.value)}
          />
        </Field>
        <Field label="Approval date">
          <input
            className={formInputClass}
            type="date"
            required
            max={today}
            value={approvedOn}
            onChange={(event) => setApprovedOn(event.target.value)}
          />
        </Field>
        <BusyButton busy={approving} busyLabel="Recording…" className={primaryButtonClass} disabled={busy}>
          Record customer approval
        </BusyButton>
      </form>
    </details>
  );
}
