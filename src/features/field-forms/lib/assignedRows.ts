/**
 * The "Assigned" list: one row per assignment (project, form and employee),
 * made from the schedules and the pending reports of the scope.
 */
import type { FieldReport, FormSchedule } from "../api/fieldFormsApi";

export interface AssignedRow {
  key: string;
  title: string;
  assignee: string;
  templateKey: string;
  assigneeId: string;
  projectId: number;
  projectName: string;
}

export interface ProjectNameSource {
  assignmentProjects: ReadonlyArray<{ id: number; name: string }>;
  projectId: number | null;
  projectName: string;
}

/** A project's name among the assignment projects, else the chosen project's, else "Project #<id>". */
export function projectNameOf(id: number, source: ProjectNameSource): string {
  const found = source.assignmentProjects.find((project) => project.id === id);
  if (found) return found.name;
  if (source.projectId === id && source.projectName) return source.projectName;
  return `Project #${id}`;
}

/** A form's key: its template id, or the definition's title for a report without a template. */
export function reportTemplateKey(report: Pick<FieldReport, "template_id" | "definition">): string {
  return report.template_id === null || report.template_id === undefined ? report.definition.title : String(report.template_id);
}

export const rowKey = (projectId: number, templateKey: string, assigneeId: string) => `${projectId}:${templateKey}:${assigneeId}`;

export function buildAssignedRows(
  schedules: readonly FormSchedule[],
  reports: readonly FieldReport[],
  names: ProjectNameSource,
): AssignedRow[] {
  const rows = new Map<string, AssignedRow>();
  for (const schedule of schedules) {
    const templateKey = String(schedule.template_id);
    const key = rowKey(schedule.project_id, templateKey, schedule.assignee_id);
    rows.set(key, {
      key,
      title: schedule.title,
      assignee: schedule.assignee_name,
      templateKey,
      assigneeId: schedule.assignee_id,
      projectId: schedule.project_id,
      projectName: projectNameOf(schedule.project_id, names),
    });
  }
  for (const report of reports) {
    const templateKey = reportTemplateKey(report);
    const key = rowKey(report.project_id, templateKey, report.assignee_id);
    // A Map keeps the first insertion's place when a key is set again.
    rows.set(key, {
      key,
      title: report.definition.title,
      assignee: report.definition.assignee_name || "Employee",
      templateKey,
      assigneeId: report.assignee_id,
      projectId: report.project_id,
      projectName: report.definition.project_name || projectNameOf(report.project_id, names),
    });
  }
  return [...rows.values()];
}

/** The pending reports of the loaded page that belong to a row's assignment, in the service's order. */
export function reportsOfAssignment(
  reports: readonly FieldReport[],
  row: Pick<AssignedRow, "projectId" | "templateKey" | "assigneeId">,
): FieldReport[] {
  return reports.filter(
    (report) =>
      report.status === "pending" &&
      report.project_id === row.projectId &&
      reportTemplateKey(report) === row.templateKey &&
      report.assignee_id === row.assigneeId,
  );
}

/** The other pending reports of an open report's assignment (itself included). */
export function sameAssignment(reports: readonly FieldReport[], report: FieldReport): FieldReport[] {
  return reportsOfAssignment(reports, {
    projectId: report.project_id,
    templateKey: reportTemplateKey(report),
    assigneeId: report.assignee_id,
  });
}
