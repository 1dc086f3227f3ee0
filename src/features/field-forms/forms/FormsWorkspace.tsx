import { useMemo, useState } from "react";
import { Link } from "react-router";
import { useQuery } from "@tanstack/react-query";
import { secondaryButtonClass } from "@/components/form";
import type { Project } from "@/records/projects";
import { PENDING_PAGE_SIZE, pendingReportsQueryOptions, schedulesQueryOptions, type FieldReport } from "../api/fieldFormsApi";
import { buildAssignedRows, reportsOfAssignment, sameAssignment, type AssignedRow } from "../lib/assignedRows";
import { AssignedList } from "./AssignedList";
import { FormDialogs, type FormDialog } from "./FormDialogs";
import { OpenReport } from "./OpenReport";

export interface FormsWorkspaceProps {
  businessId: number;
  projectId: number | null;
  projectName: string;
  readOnly: boolean;
  readOnlyProjectIds: readonly number[];
  canManage: boolean;
  assignmentProjects: readonly Project[];
  companyWorkDays: readonly number[];
  businessTimeZone: string;
  tab: string;
}

export const NOTHING_OUTSTANDING =
  "No form is outstanding for this assignment. The next form will appear automatically on its required workday.";

/** One business (and optionally one project) of the forms page: the Assigned list, or the report that is open. */
export function FormsWorkspace(props: FormsWorkspaceProps) {
  const { businessId, projectId, projectName, readOnlyProjectIds, assignmentProjects, businessTimeZone } = props;
  const [openReport, setOpenReport] = useState<FieldReport | null>(null);
  const [offset, setOffset] = useState(0);
  const [statusMessage, setStatusMessage] = useState("");
  const [linkedProject, setLinkedProject] = useState<number | null>(null);
  const [outstanding, setOutstanding] = useState("");
  const [dialog, setDialog] = useState<FormDialog | null>(props.canManage && props.tab === "templates" ? "library" : null);
  const pending = useQuery(pendingReportsQueryOptions(businessId, projectId, offset));
  const schedules = useQuery(schedulesQueryOptions(businessId, projectId));
  const reports = useMemo(() => pending.data ?? [], [pending.data]);
  const rows = useMemo(
    () => buildAssignedRows(schedules.data ?? [], reports, { assignmentProjects, projectId, projectName }),
    [schedules.data, reports, assignmentProjects, projectId, projectName],
  );

  function open(row: AssignedRow) {
    const [first] = reportsOfAssignment(reports, row);
    setOutstanding(first ? "" : NOTHING_OUTSTANDING);
    if (first) setOpenReport(first);
  }

  function assigned(message: string) {
    setDialog(null);
    setLinkedProject(null);
    setStatusMessage(message);
  }

  function saved(report: FieldReport) {
    if (report.status === "submitted") {
      setOpenReport(null);
      setLinkedProject(report.project_id);
      setStatusMessage("Form submitted.");
    } else {
      setOpenReport(report);
    }
  }

  const status = statusMessage ? (
    <p role="status" className="text-sm text-ink">
      {statusMessage}
      {linkedProject !== null ? (
        <>
          {" "}
          <Link className="underline" to={`/app/projects?projectId=${linkedProject}&reports=1`}>
            View In Project Reports
          </Link>
        </>
      ) : null}
    </p>
  ) : null;

  if (openReport) {
    return (
      <div className="space-y-4">
        {status}
        <OpenReport
          report={openReport}
          siblings={openReport.status === "pending" ? sameAssignment(reports, openReport) : []}
          readOnly={props.readOnly || readOnlyProjectIds.includes(openReport.project_id)}
          businessTimeZone={businessTimeZone}
          onBack={() => setOpenReport(null)}
          onSwitch={setOpenReport}
          onSaved={saved}
        />
      </div>
    );
  }

  return (
    <div className="space-y-4">
      {props.canManage ? (
        <div className="flex flex-wrap gap-2">
          <button type="button" className={secondaryButtonClass} aria-haspopup="dialog" onClick={() => setDialog("library")}>
            Form Builder
          </button>
          <button type="button" className={secondaryButtonClass} aria-haspopup="dialog" onClick={() => setDialog("assignment")}>
            Assign Form
          </button>
        </div>
      ) : null}
      {dialog ? (
        <FormDialogs
          dialog={dialog}
          businessId={businessId}
          projectId={projectId}
          assignmentProjects={assignmentProjects}
          companyWorkDays={props.companyWorkDays}
          businessTimeZone={businessTimeZone}
          onClose={() => setDialog(null)}
          onAssigned={assigned}
        />
      ) : null}
      {status}
      {outstanding ? <p className="text-sm text-ink">{outstanding}</p> : null}
      <AssignedList
        rows={rows}
        loading={pending.isPending}
        failed={pending.isError || schedules.isError}
        showAssignee={props.canManage}
        onOpen={open}
      />
      {offset > 0 || reports.length === PENDING_PAGE_SIZE ? (
        <div className="flex gap-2">
          {offset > 0 ? (
            <button
              type="button"
              className={secondaryButtonClass}
              onClick={() => setOffset(Math.max(0, offset - PENDING_PAGE_SIZE))}
            >
              Newer
            </button>
          ) : null}
          {reports.length === PENDING_PAGE_SIZE ? (
            <button type="button" className={secondaryButtonClass} onClick={() => setOffset(offset + PENDING_PAGE_SIZE)}>
              Older
            </button>
          ) : null}
        </div>
      ) : null}
    </div>
  );
}
