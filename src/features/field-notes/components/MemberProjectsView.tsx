import { useSearchParams } from "react-router";
import { PageHeader } from "@/components/PageHeader";
import { ProjectFieldLinks } from "@/features/field-forms/ProjectFieldLinks";
import { parseProjectId } from "../lib/parseProjectId";

/** What a member sees on the projects page. The member's project and task view follows with scheduling. */
export function MemberProjectsView() {
  const [searchParams] = useSearchParams();
  const projectId = parseProjectId(searchParams.get("projectId"));
  return (
    <section className="px-4 pb-10 sm:px-6 lg:px-8">
      <PageHeader title="Projects" />
      <p className="text-sm text-graphite">Your assigned projects will be shown here.</p>
      {projectId === null ? null : <ProjectFieldLinks key={projectId} projectId={projectId} />}
    </section>
  );
}
