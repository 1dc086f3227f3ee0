import type { ReactNode } from "react";
import type { ConsoleCustomer } from "@/features/console/api/consoleRecords";
import { formatLastActivity, formatMediumDate } from "@/features/console/lib/consoleDates";
import { ConsoleDialog } from "@/features/console/components/ConsoleDialog";

function RecordField({ label, value, detail }: { label: string; value: ReactNode; detail?: string }) {
  const shown = value === null || value === undefined || value === "" ? "—" : value;
  return (
    <div className="rounded-lg bg-linen px-3 py-2">
      <dt className="text-[0.7rem] font-semibold tracking-wider text-graphite uppercase">{label}</dt>
      <dd className="mt-0.5 text-sm font-medium break-words text-ink" title={detail} aria-label={detail}>
        {shown}
      </dd>
    </div>
  );
}

/** The customer's record as the list gave it; read-only, without a request of its own. */
export function CustomerRecordDialog({ customer, onClose }: { customer: ConsoleCustomer; onClose: () => void }) {
  const lastActivity = formatLastActivity(customer.last_activity_at);
  return (
    <ConsoleDialog title={customer.name} eyebrow="Customer lifecycle" onClose={onClose}>
      <dl className="grid gap-3 sm:grid-cols-2">
        <RecordField label="Primary owner" value={customer.email} />
        <RecordField label="Signed Up" value={formatMediumDate(customer.created_at)} />
        <RecordField label="Email Verified" value={formatMediumDate(customer.email_verified_at) ?? "Not verified"} />
        <RecordField label="Last Activity" value={lastActivity.display} detail={lastActivity.detail} />
      </dl>
      <dl className="mt-3 grid gap-3 sm:grid-cols-3">
        <RecordField label="Users" value={customer.user_count} />
        <RecordField label="Businesses" value={customer.business_count ?? "Unavailable"} />
        <RecordField label="Open Improvements" value={customer.open_improvements} />
      </dl>
    </ConsoleDialog>
  );
}
