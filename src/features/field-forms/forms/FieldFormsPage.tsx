import { useEffect, useMemo } from "react";
import { useNavigate, useSearchParams } from "react-router";
import { useQuery } from "@tanstack/react-query";
import { PageFrame } from "@/components/PageFrame";
import { WindowedSelect, type WindowedSelectSection } from "@/components/WindowedSelect";
import { formSelectClass } from "@/components/form";
import { useCurrentUser } from "@/lib/currentUser";
import { hasAreaAccess } from "@/lib/permissions";
import { useFormAvailability } from "@/lib/navigation/useFormAvailability";
import { businessesQueryOptions } from "@/records/businesses";
import type { Project } from "@/records/projects";
import { formProjectsQueryOptions } from "../api/fieldFormsApi";
import { formsRedirect, resolveFormsScope } from "../lib/formsScope";
import { FormsWorkspace } from "./FormsWorkspace";

function Alert({ children }: { children: string }) {
  return (
    <p role="alert" className="text-sm">
      {children}
    </p>
  );
}

/** "Project": "All Projects", then each candidate; a list drawing a window of its options, however many there are. */
function ProjectChoice({
  candidates,
  projectId,
  onChange,
}: {
  candidates: readonly Project[];
  projectId: number | null;
  onChange: (value: string) => void;
}) {
  const sections = useMemo<WindowedSelectSection[]>(
    () => [
      {
        key: "projects",
        label: null,
        options: [
          { value: "", label: "All Projects" },
          ...candidates.map((project) => ({ value: String(project.id), label: project.name })),
        ],
      },
    ],
    [candidates],
  );
  return (
    <div className="space-y-1 text-sm font-medium text-ink">
      <span aria-hidden className="block">
        Project
      </span>
      <WindowedSelect
        label="Project"
        value={projectId === null ? "" : String(projectId)}
        sections={sections}
        buttonClassName={formSelectClass}
        onChange={onChange}
      />
    </div>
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
          candidates={scope.candidates}
          projectId={scope.project?.id ?? null}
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
