/** A project's submitted field reports. Reports arrive with the forms page; until then the panel says so. */
export interface ProjectSubmittedReportsProps {
  projectId: number;
  businessTimeZone?: string;
}

export function ProjectSubmittedReports({ projectId }: ProjectSubmittedReportsProps) {
  return (
    <p data-project-id={projectId} className="text-sm text-graphite">
      Project reports are not available yet.
    </p>
  );
}
