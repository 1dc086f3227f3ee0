import { useEffect, useState } from "react";
import { useSearchParams } from "react-router";
import { useCurrentUser } from "@/lib/currentUser";
import { useFormAvailability } from "@/lib/navigation/useFormAvailability";
import { secondaryButtonClass } from "@/components/form";
import { positiveId } from "./lib/formsScope";
import { ProjectPhotos } from "./reports/ProjectPhotos";
import { ProjectSubmittedReports } from "./ProjectSubmittedReports";

export interface ProjectFieldLinksProps {
  projectId: number;
  /** The project's business's zone: its reports and photos read on that one clock. */
  businessTimeZone?: string;
}

/** The "Reports" and "Project Photos" toggles of a project, opening either in place. */
export function ProjectFieldLinks({ projectId, businessTimeZone }: ProjectFieldLinksProps) {
  const [searchParams] = useSearchParams();
  const user = useCurrentUser();
  const forms = useFormAvailability(user.data);
  const addressed = positiveId(searchParams.get("projectId")) === projectId;
  const reportsAsked = addressed && searchParams.get("reports") === "1";
  const [reportsOpen, setReportsOpen] = useState(reportsAsked);
  // Photos follow the address once, when the bar first shows; reports whenever it changes.
  const [photosOpen, setPhotosOpen] = useState(() => addressed && searchParams.get("photos") === "1");
  useEffect(() => setReportsOpen(reportsAsked), [reportsAsked, projectId]);

  const allowed = forms.allowed && (!forms.employee || forms.assignments.some((entry) => Number(entry.project_id) === projectId));
  const toggleReports = () => {
    setReportsOpen(!reportsOpen);
    if (!reportsOpen) setPhotosOpen(false);
  };
  const togglePhotos = () => {
    setPhotosOpen(!photosOpen);
    if (!photosOpen) setReportsOpen(false);
  };
  const pressed = (open: boolean) => `${secondaryButtonClass} ${open ? "bg-ink/10" : ""}`;

  return (
    <div className="space-y-4">
      <nav aria-label="Project Field Tools" className="flex flex-wrap gap-2">
        {allowed ? (
          <button type="button" className={pressed(reportsOpen)} aria-expanded={reportsOpen} onClick={toggleReports}>
            Reports
          </button>
        ) : null}
        <button type="button" className={pressed(photosOpen)} aria-expanded={photosOpen} onClick={togglePhotos}>
          Project Photos
        </button>
      </nav>
      {reportsOpen && allowed ? (
        <section aria-label="Reports">
          <ProjectSubmittedReports projectId={projectId} businessTimeZone={businessTimeZone} />
        </section>
      ) : null}
      {photosOpen ? <ProjectPhotos projectId={projectId} timeZone={businessTimeZone} /> : null}
    </div>
  );
}
