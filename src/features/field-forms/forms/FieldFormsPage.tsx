import { useEffect } from "react";
import { useNavigate, useSearchParams } from "react-router";
import { useQuery } from "@tanstack/react-query";
import { PageFrame } from "@/components/PageFrame";
import { formSelectClass } from "@/components/form";
import { useCurrentUser } from "@/lib/currentUser";
import { hasAreaAccess } from "@/lib/permissions";
import { useFormAvailability } from "@/lib/navigation/useFormAvailability";
import { businessesQueryOptions } from "@/records/businesses";
import { formProjectsQueryOptions } from "../api/fieldFormsApi";
import { formsRedirect, resolveFormsScope } from "../lib/formsScope";
import { FormsWorkspace } from "./FormsWorkspace";
import { ProjectChoice } from "./ProjectChoice";

function Alert({ children }: { children: string }) {
  return (
    <p role="alert" className="text-sm">
      {children}
    </p>
  );
}

/** The forms page: an employee's assigned forms and due reports; every assignment of a business for administrators. */
export function FieldFormsPage() {
  const [searchParams, setSearchParams] = useSearchParams();
  const navigate = useNavigate();
  const redirect = formsRedirect(searchParams);
  useEffect(() => {
    if (redirect) void navigate(redirect, { replace: true });
  }, [redirect, navigate]);

  const user = useCurrentUser();
  const forms = useFormAvailability(user.data);
  const allowed = hasAreaAccess(user.data, "forms");
  const businesses = useQuery({ ...businessesQueryOptions(), enabled: allowed });
  const projects = useQuery({ ...formProjectsQueryOptions(), enabled: allowed });

  if (redirect) return null;
  if (user.isPending || forms.loading)
    return (
      <PageFrame>
        <p className="text-sm text-graphite">Checking assigned forms…</p>
      </PageFrame>
    );
  if (!allowed)
    return (
      <PageFrame>
        <Alert>Your Owner has not granted access to Forms.</Alert>
      </PageFrame>
    );
  if (forms.error)
    return (
      <PageFrame>
        <Alert>Unable to check assigned forms. Please retry.</Alert>
      </PageFrame>
    );
  if (forms.employee && forms.assignments.length === 0)
    return (
      <PageFrame>
        <p className="text-sm text-graphite">No forms assigned yet.</p>
      </PageFrame>
    );

  const scope = resolveFormsScope({
    employee: forms.employee,
    canManage: user.data?.role === "admin",
    businessList: businesses.data,
    projects: projects.data ?? [],
    assignments: forms.assignments,
    params: searchParams,
  });
  const tab = searchParams.get("tab") || "reports";
  const business = scope.business;

  return (
    <PageFrame title="Forms">
      {user.isError || businesses.isError || projects.isError ? (
        <Alert>Unable to load field tools. Check your connection and retry.</Alert>
      ) : null}
      <div role="toolbar" aria-label="Forms scope" className="flex flex-wrap gap-4">
        <label className="space-y-1 text-sm font-medium text-ink">
          <span className="block">Workspace</span>
          <select
            className={formSelectClass}
            value={business?.id ?? ""}
            onChange={(event) => setSearchParams({ businessId: event.target.value })}
          >
            {scope.options.map((option) => (
              <option key={option.id} value={option.id}>
                {option.name}
              </option>
            ))}
          </select>
        </label>
        <ProjectChoice
          label="Project"
          emptyLabel="All Projects"
          projects={scope.candidates}
          value={scope.project ? String(scope.project.id) : ""}
          onChange={(value) =>
            setSearchParams(value ? { projectId: value, tab } : business ? { businessId: String(business.id) } : {})
          }
        />
      </div>
      {business ? (
        <FormsWorkspace
          key={`${user.data?.email ?? ""}:${business.id}:${scope.project?.id ?? "all"}`}
          businessId={business.id}
          projectId={scope.project?.id ?? null}
          projectName={scope.project?.name ?? ""}
          readOnly={scope.readOnly}
          readOnlyProjectIds={scope.readOnlyProjectIds}
          canManage={scope.canManage}
          assignmentProjects={scope.assignmentProjects}
          companyWorkDays={scope.companyWorkDays}
          businessTimeZone={scope.businessTimeZone}
          tab={tab}
        />
      ) : null}
    </PageFrame>
  );
}
