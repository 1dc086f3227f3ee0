import { useCurrentUser } from "@/lib/currentUser";
import { hasAreaAccess } from "@/lib/permissions";
import { MemberProjectsView } from "./components/MemberProjectsView";
import { ProjectsManagementView } from "./components/ProjectsManagementView";

/** The projects page: members get their reading view, owners and administrators the full one. */
export function FieldNotesPage() {
  const userQuery = useCurrentUser();
  if (userQuery.isPending) return <p className="p-5 text-sm text-graphite">Checking project access…</p>;
  if (userQuery.isError) {
    return (
      <p role="alert" className="p-5">
        Unable to check project access.
      </p>
    );
  }
  const user = userQuery.data;
  if (user.role === "member") return <MemberProjectsView />;
  return <ProjectsManagementView key={user.email} account={user.email} canViewReports={hasAreaAccess(user, "forms")} />;
}
