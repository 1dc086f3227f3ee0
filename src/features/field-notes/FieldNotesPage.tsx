import { PageFrame } from "@/components/PageFrame";
import { useCurrentUser } from "@/lib/currentUser";
import { hasAreaAccess } from "@/lib/permissions";
import { MemberProjectsView } from "./member-view/components/MemberProjectsView";
import { ProjectsManagementView } from "./projects-list/components/ProjectsManagementView";

/** The projects page: members get their reading view, owners and administrators the full one. */
export function FieldNotesPage() {
  const userQuery = useCurrentUser();
  if (userQuery.isPending) {
    return (
      <PageFrame>
        <p className="text-sm text-graphite">Checking project access…</p>
      </PageFrame>
    );
  }
  if (userQuery.isError) {
    return (
      <PageFrame>
        <p role="alert">Unable to check project access.</p>
      </PageFrame>
    );
  }
  const user = userQuery.data;
  if (user.role === "member") return <MemberProjectsView />;
  return <ProjectsManagementView key={user.email} account={user.email} canViewReports={hasAreaAccess(user, "forms")} />;
}
