import { useState } from "react";
import { useSearchParams } from "react-router";
import { useQuery } from "@tanstack/react-query";
import { titleCase } from "@/components/UnsavedWork";
import { secondaryButtonClass } from "@/components/form";
import { DEFAULT_BUSINESS_TIMEZONE } from "@/lib/businessTimezone";
import { SUBMITTED_PAGE_SIZE, submittedReportsQueryOptions, type FieldReport } from "./api/fieldFormsApi";
import { formatInstant, reportZone } from "./lib/instants";
import { positiveId } from "./lib/formsScope";
import { ReportEditor } from "./reports/ReportEditor";

export interface ProjectSubmittedReportsProps {
  projectId: number;
  businessTimeZone?: string;
}

/** A project's submitted field reports, 100 a page, each opened read-only. */
export function ProjectSubmittedReports({
  projectId,
  businessTimeZone = DEFAULT_BUSINESS_TIMEZONE,
}: ProjectSubmittedReportsProps) {
  const [searchParams] = useSearchParams();
  const [offset, setOffset] = useState(0);
  const [chosen, setChosen] = useState<FieldReport | null>(null);
  const [dismissed, setDismissed] = useState(false);
  const reports = useQuery(submittedReportsQueryOptions(projectId, offset));
  const kept = (reports.data ?? []).filter((report) => report.project_id === projectId && report.status === "submitted");
  const preselectedId = positiveId(searchParams.get("reportId"));
  const preselected = dismissed ? null : (kept.find((report) => report.id === preselectedId) ?? null);
  const shown = chosen ?? preselected;

  if (shown) {
    return (
      <div className="space-y-4">
        <button
          type="button"
          className={secondaryButtonClass}
          onClick={() => {
            setChosen(null);
            setDismissed(true);
          }}
        >
          Back To Reports
        </button>
        <ReportEditor report={shown} readOnly businessTimeZone={businessTimeZone} onSaved={setChosen} />
      </div>
    );
  }

  return (
    <div className="space-y-3">
      {reports.isPending ? (
        <p className="text-sm text-graphite">Loading reports…</p>
      ) : reports.isError ? (
        <p role="alert" className="text-sm">
          Unable to load reports.{" "}
          <button type="button" className="underline" onClick={() => void reports.refetch()}>
            Retry
          </button>
        </p>
      ) : kept.length === 0 ? (
        <p className="text-sm text-graphite">No completed reports yet.</p>
      ) : (
        <ul className="space-y-2">
          {kept.map((report) => (
            <li key={report.id}>
              <button
                type="button"
                className="w-full rounded-lg border border-ink/10 p-3 text-left hover:bg-ink/5"
                onClick={() => setChosen(report)}
              >
                <span className="block font-medium break-words text-ink">{titleCase(report.definition.title)}</span>
                <span className="block text-sm text-graphite">
                  {report.submitted_at
                    ? formatInstant(report.submitted_at, reportZone(report.definition.business_timezone, businessTimeZone), true)
                    : report.due_date}
                  {report.submitter_name ? ` · ${report.submitter_name}` : ""}
                </span>
              </button>
            </li>
          ))}
        </ul>
      )}
      {offset > 0 || kept.length === SUBMITTED_PAGE_SIZE ? (
        <div className="flex gap-2">
          {offset > 0 ? (
            <button
              type="button"
              className={secondaryButtonClass}
              onClick={() => setOffset(Math.max(0, offset - SUBMITTED_PAGE_SIZE))}
            >
              Previous
            </button>
          ) : null}
          {kept.length === SUBMITTED_PAGE_SIZE ? (
            <button type="button" className={secondaryButtonClass} onClick={() => setOffset(offset + SUBMITTED_PAGE_SIZE)}>
              More
            </button>
          ) : null}
        </div>
      ) : null}
    </div>
  );
}
