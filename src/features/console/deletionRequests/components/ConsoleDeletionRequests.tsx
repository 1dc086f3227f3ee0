import { useId, useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { useResourceWrite } from "@/records/resourceWrite";
import type { ConsoleAccountDeletionRequest } from "@/features/console/api/consoleRecords";
import { accountDeletionRequestsQuery } from "@/features/console/api/consoleQueries";
import { consoleWrites } from "@/features/console/api/consoleWrites";
import { formatMediumDateTime } from "@/features/console/lib/consoleDates";
import { ApproveDeletionDialog } from "./ApproveDeletionDialog";
import { ConsoleSectionHeading } from "@/features/console/components/ConsoleSectionHeading";
import { ErrorNotice } from "@/components/form";
import { consoleDangerButtonClass, consoleSecondaryButtonClass } from "@/features/console/components/consoleStyles";

export interface ConsoleDeletionRequestsProps {
  /** Opens the customer list filtered on the request's customer. */
  onOpenCustomer: (request: ConsoleAccountDeletionRequest) => void;
}

const PENDING = "pending";

function RequestCard({
  request,
  busy,
  onDeny,
  onApprove,
}: {
  request: ConsoleAccountDeletionRequest;
  busy: boolean;
  onDeny: () => void;
  onApprove: () => void;
}) {
  const headingId = useId();
  return (
    <article aria-labelledby={headingId} className="rounded-xl border border-ink/10 bg-surface p-5 shadow-sm">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div className="min-w-0">
          <h3 id={headingId} className="text-lg font-semibold break-words text-ink">
            {request.business_name}
          </h3>
          <p className="mt-1 text-sm break-words text-graphite">
            {request.email} · {request.customer_name}
          </p>
          <p className="mt-1 text-sm text-graphite">Requested {formatMediumDateTime(request.created_at)}</p>
        </div>
        <span className="shrink-0 rounded-full border border-ink/15 px-2.5 py-0.5 text-xs font-semibold text-graphite [font-variant:all-small-caps]">
          {request.status}
        </span>
      </div>
      {request.status === PENDING && (
        <div className="mt-4 flex flex-wrap justify-end gap-2">
          <button type="button" className={consoleSecondaryButtonClass} onClick={onDeny} disabled={busy}>
            Deny
          </button>
          <button type="button" className={consoleDangerButtonClass} onClick={onApprove} disabled={busy}>
            Approve
          </button>
        </div>
      )}
    </article>
  );
}

/** Customers' account deletion requests: denied at once, or approved after a question. */
export function ConsoleDeletionRequests({ onOpenCustomer }: ConsoleDeletionRequestsProps) {
  const requests = useQuery(accountDeletionRequestsQuery());
  const [approving, setApproving] = useState<ConsoleAccountDeletionRequest | null>(null);

  // Each decision counts as running until the list shows the request as the service now reports it.
  const approval = useResourceWrite(consoleWrites.approveAccountDeletionRequest);
  const denial = useResourceWrite(consoleWrites.denyAccountDeletionRequest);
  const busy = approval.isPending || denial.isPending;
  const errorLine = approval.error ?? denial.error ?? requests.error?.message ?? null;

  const closeApproval = () => {
    approval.clearError();
    setApproving(null);
  };
  const approve = async (request: ConsoleAccountDeletionRequest) => {
    // The run ends once the list was read again: only then does the dialog close.
    if ((await approval.run(request.id)).ok) setApproving(null);
  };
  const handOff = (request: ConsoleAccountDeletionRequest) => {
    closeApproval();
    onOpenCustomer(request);
  };

  return (
    <section>
      <ConsoleSectionHeading title="Account Deletion Requests">
        Review authenticated requests before the existing permanent customer-deletion process is allowed to run.
      </ConsoleSectionHeading>
      {errorLine && (
        <div className="mb-4">
          <ErrorNotice>{errorLine}</ErrorNotice>
        </div>
      )}
      {requests.isPending && <p className="text-sm text-graphite">Loading deletion requests…</p>}
      {requests.isSuccess && requests.data.length === 0 && <p className="text-sm text-graphite">No account deletion requests.</p>}
      <div className="space-y-4">
        {(requests.data ?? []).map((request) => (
          <RequestCard
            key={request.id}
            request={request}
            busy={busy}
            onDeny={() => void denial.run(request.id)}
            onApprove={() => setApproving(request)}
          />
        ))}
      </div>
      {approving && (
        <ApproveDeletionDialog
          request={approving}
          approving={approval.isPending}
          error={approval.error}
          onCancel={closeApproval}
          onApprove={() => void approve(approving)}
          onOpenCustomer={() => handOff(approving)}
        />
      )}
    </section>
  );
}
