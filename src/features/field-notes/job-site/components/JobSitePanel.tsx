import { useQuery } from "@tanstack/react-query";
import { timekeepingQueries } from "@/records/timekeeping";
import { radiusLine } from "../lib/jobSite";
import { FormAlert } from "@/features/field-notes/components/FormAlert";
import { JobSiteForm } from "./JobSiteForm";

/** The project's job site as the time clock checks punches against it, with its form below. */
export function JobSitePanel({ projectId }: { projectId: number }) {
  const query = useQuery(timekeepingQueries.adminProjects());
  const entry = query.data?.find((project) => project.id === projectId);
  const place = entry?.address || (entry && entry.latitude !== null ? "Existing job-site location" : "No job site set");
  return (
    <section aria-label="Job site" className="flex flex-col gap-2">
      <h3 className="text-sm font-semibold text-ink">Job site</h3>
      <p className="text-sm text-ink">{place}</p>
      {entry && <p className="text-sm text-graphite">{radiusLine(entry.radius_meters)}</p>}
      {query.isPending ? (
        <p className="text-sm text-graphite">Loading job site…</p>
      ) : query.isError ? (
        <FormAlert message="Unable to load job-site settings." />
      ) : entry ? (
        <JobSiteForm key={entry.id} project={entry} />
      ) : (
        <p className="text-sm text-graphite">Job-site settings unavailable.</p>
      )}
    </section>
  );
}
