/** The job site of a project, as the time clock checks punches against it. */
import { projectKeys } from "@/records/projects";
import { writeOptions } from "@/records/resourceWrite";
import { setJobSite, timekeepingKeys, type JobSiteUpdate } from "@/records/timekeeping";

export const jobSiteWrites = {
  save: writeOptions({
    write: ({ projectId, update }: { projectId: number; update: JobSiteUpdate }) => setJobSite(projectId, update),
    failureText: "The job site could not be saved.",
    refreshes: [timekeepingKeys.all, projectKeys.all],
  }),
};
