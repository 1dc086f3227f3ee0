import { useCallback, useMemo, useState } from "react";
import { Search } from "lucide-react";
import { useQuery } from "@tanstack/react-query";
import { formInputClass, formSelectClass } from "@/components/form";
import type { ConsoleImprovement, ImprovementStatus } from "@/features/console/api/consoleRecords";
import { consoleImprovementsQuery } from "@/features/console/api/consoleQueries";
import { consoleWrites } from "@/features/console/api/consoleWrites";
import { useResourceWrite } from "@/records/resourceWrite";
import { IMPROVEMENT_STATUSES, STATUS_FILTER_LABELS, filterImprovements, indexImprovements } from "../lib/improvementFilter";
import { ConsoleSectionHeading } from "@/features/console/components/ConsoleSectionHeading";
import { DeleteImprovementDialog } from "./DeleteImprovementDialog";
import { ImprovementList } from "./ImprovementList";

/** Every customer's improvement suggestions: searched, filtered by status, moved on and deleted. */
export function ConsoleImprovements() {
  const [search, setSearch] = useState("");
  const [status, setStatus] = useState<ImprovementStatus | "">("");
  const [deleting, setDeleting] = useState<ConsoleImprovement | null>(null);
  const improvements = useQuery(consoleImprovementsQuery());
  const indexed = useMemo(() => indexImprovements(improvements.data ?? []), [improvements.data]);
  // Filtering thousands of prepared search texts takes about a millisecond, so it runs with
  // the keystroke itself: deferring it would only add a second drawing per key.
  const shown = useMemo(() => filterImprovements(indexed, search, status), [indexed, search, status]);

  // The change ends with the answer; the list follows when read again.
  const statusChange = useResourceWrite(consoleWrites.updateImprovementStatus);
  const { run: changeStatus } = statusChange;
  const onStatusChange = useCallback(
    (improvement: ConsoleImprovement, status: ImprovementStatus) => void changeStatus({ improvementId: improvement.id, status }),
    [changeStatus],
  );
  const onDelete = useCallback((improvement: ConsoleImprovement) => setDeleting(improvement), []);
  const closeDialog = () => setDeleting(null);

  return (
    <section>
      <ConsoleSectionHeading title="Improvements Inbox">
        Review customer suggestions and track their progress.
      </ConsoleSectionHeading>
      <div className="flex flex-wrap gap-3">
        <div className="relative w-full max-w-sm">
          <Search
            aria-hidden="true"
            className="pointer-events-none absolute top-1/2 left-3 h-4 w-4 -translate-y-1/2 text-icon-muted"
          />
          <input
            type="search"
            aria-label="Search improvements"
            placeholder="Title, customer or email"
            className={`${formInputClass} pl-9`}
            value={search}
            onChange={(event) => setSearch(event.target.value)}
          />
        </div>
        <select
          aria-label="Filter status"
          className={`${formSelectClass} w-auto`}
          value={status}
          onChange={(event) => setStatus(event.target.value as ImprovementStatus | "")}
        >
          <option value="">All statuses</option>
          {IMPROVEMENT_STATUSES.map((entry) => (
            <option key={entry} value={entry}>
              {STATUS_FILTER_LABELS[entry]}
            </option>
          ))}
        </select>
      </div>

      <div className="mt-6 space-y-3">
        {improvements.isPending && <p className="text-sm text-graphite">Loading improvements…</p>}
        {improvements.isError && <p className="text-sm text-danger">Improvements could not load.</p>}
        {statusChange.error && (
          <p role="alert" className="text-sm text-danger">
            Status could not be updated. Please try again.
          </p>
        )}
        {improvements.isSuccess && shown.length === 0 && (
          <p className="text-sm text-graphite">
            {indexed.length > 0 ? "No matching improvements." : "No improvements submitted yet."}
          </p>
        )}
        <ImprovementList
          improvements={shown}
          statusDisabled={statusChange.isPending}
          onStatusChange={onStatusChange}
          onDelete={onDelete}
        />
      </div>

      {deleting && <DeleteImprovementDialog improvement={deleting} onClose={closeDialog} onDeleted={closeDialog} />}
    </section>
  );
}
