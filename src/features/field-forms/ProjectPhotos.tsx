/** A project's photos. Photos arrive with field reports; until they do the panel says so. */
export interface ProjectPhotosProps {
  projectId: number;
  reportId?: number | null;
}

export function ProjectPhotos({ projectId }: ProjectPhotosProps) {
  return (
    <p data-project-id={projectId} className="text-sm text-graphite">
      Project photos are not available yet.
    </p>
  );
}
