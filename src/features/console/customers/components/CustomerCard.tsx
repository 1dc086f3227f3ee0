import { memo, useId, type ReactNode } from "react";
import { Building2, ShieldCheck, Trash2, User, Users } from "lucide-react";
import { LOCAL_TEST_ENVIRONMENT, type ConsoleCustomer } from "@/features/console/api/consoleRecords";
import { formatLastActivity, formatMediumDate } from "@/features/console/lib/consoleDates";
import { StatusBadge } from "@/features/console/components/StatusBadge";
import { consoleSecondaryButtonClass, dangerOutlineButtonClass } from "@/features/console/components/consoleStyles";

export interface CustomerCardProps {
  customer: ConsoleCustomer;
  onOpen: (customer: ConsoleCustomer) => void;
  onToggleAccount: (customer: ConsoleCustomer) => void;
  onDelete: (customer: ConsoleCustomer) => void;
}

/** One figure: a small label over a one-line value; the detail (or the value) is its hover text. */
function Figure({ label, icon, value, detail }: { label: string; icon?: ReactNode; value: ReactNode; detail?: string }) {
  const hover = detail ?? String(value);
  return (
    <div className="min-w-0">
      <dt className="flex items-center gap-1 text-[0.7rem] font-semibold tracking-wider text-graphite uppercase">
        {icon}
        {label}
      </dt>
      <dd className="truncate text-sm font-medium text-ink" title={hover} aria-label={detail}>
        {value}
      </dd>
    </div>
  );
}

export const CustomerCard = memo(function CustomerCard({ customer, onOpen, onToggleAccount, onDelete }: CustomerCardProps) {
  const headingId = useId();
  const lastActivity = formatLastActivity(customer.last_activity_at);
  const termsAccepted = formatMediumDate(customer.latest_terms_accepted_at);
  const showAccessButton = customer.can_suspend || customer.access_suspended_by_admin;

  return (
    <article
      aria-labelledby={headingId}
      className={`rounded-xl border bg-surface p-5 shadow-sm ${customer.is_test_customer ? "border-amber-400" : "border-ink/10"}`}
    >
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div className="min-w-0">
          <h3 id={headingId} className="flex items-center gap-2 text-xl font-semibold break-words text-ink">
            {customer.name}
            {customer.is_protected && (
              <ShieldCheck role="img" aria-label="Protected production customer" className="h-5 w-5 shrink-0 text-icon-accent" />
            )}
          </h3>
          <p className="mt-1 flex items-center gap-1.5 text-sm break-all text-graphite">
            <User aria-hidden="true" className="h-4 w-4 shrink-0" />
            {customer.email || "No primary owner"}
          </p>
        </div>
        <div className="flex flex-wrap gap-2">
          {customer.is_test_customer && <StatusBadge tone="warning">Test Account</StatusBadge>}
          {customer.environment === LOCAL_TEST_ENVIRONMENT ? (
            <StatusBadge tone="warning">LOCAL/TEST</StatusBadge>
          ) : (
            <StatusBadge tone="success">Production</StatusBadge>
          )}
        </div>
      </div>

      <dl className="mt-4 grid grid-cols-2 gap-x-4 gap-y-3 sm:grid-cols-5">
        <Figure label="Last activity" value={lastActivity.display} detail={lastActivity.detail} />
        <Figure
          label="Businesses"
          icon={<Building2 aria-hidden="true" className="h-3.5 w-3.5" />}
          value={customer.business_count ?? "Unavailable"}
        />
        <Figure label="Users" icon={<Users aria-hidden="true" className="h-3.5 w-3.5" />} value={customer.user_count} />
        <Figure label="Open improvements" value={customer.open_improvements} />
        <Figure
          label="Latest Terms Accepted"
          value={termsAccepted ?? "Not recorded"}
          detail={customer.latest_terms_version ? `Version ${customer.latest_terms_version}` : undefined}
        />
      </dl>

      <div className="mt-4 flex flex-wrap gap-2">
        <button type="button" className={consoleSecondaryButtonClass} onClick={() => onOpen(customer)}>
          Open Customer
        </button>
        {showAccessButton && (
          <button type="button" className={consoleSecondaryButtonClass} onClick={() => onToggleAccount(customer)}>
            {customer.access_suspended_by_admin ? "Restore Access" : "Suspend"}
          </button>
        )}
        {customer.can_permanently_delete && (
          <button type="button" className={dangerOutlineButtonClass} onClick={() => onDelete(customer)}>
            <Trash2 aria-hidden="true" className="h-4 w-4" />
            Permanently Delete
          </button>
        )}
      </div>
    </article>
  );
});
