/** The member view's "Project Field Tools" toolbar. Reports and photos arrive with field reports. */
export interface ProjectFieldLinksProps {
  projectId: number;
}

export function ProjectFieldLinks({ projectId }: ProjectFieldLinksProps) {
  return <div role="toolbar" aria-label="Project Field Tools" data-project-id={projectId} />;
}
