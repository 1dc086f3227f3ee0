import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { useSearchParams } from "react-router";
import { PageFrame } from "@/components/PageFrame";
import { formSelectClass } from "@/components/form";
import { WindowedSelect, type WindowedSelectSection } from "@/components/WindowedSelect";
import { useBusinesses } from "@/records/businesses";
import { resolveBusinessTimeZone } from "@/lib/businessTimezone";
import { ProjectFieldLinks } from "@/features/field-forms/ProjectFieldLinks";
import { type Project, type ProjectItem, projectItemQueries, projectQueries, projectSectionQueries } from "@/records/projects";
import { memberBlocks } from "../lib/memberProjectView";
import { parseProjectId } from "@/features/field-notes/lib/parseProjectId";
import { FormAlert } from "@/features/field-notes/components/FormAlert";
import { ProjectTaskProgressEditor } from "./ProjectTaskProgressEditor";
import { VIRTUAL_LIST_FROM } from "@/features/field-notes/sections/components/ReorderableProjectList";
import { VirtualSlots } from "@/features/field-notes/components/VirtualSlots";

/** The member's lists refresh on their own: others change the projects meanwhile. */
export const MEMBER_REFRESH_MS = 15_000;

// The form's select look on the button that opens the project list (a flex row, so without the select's `block`).
const PROJECT_SELECT_CLASS = "min-h-11 rounded-lg border border-control-border bg-surface p-2 text-sm";

/** What a member sees on the projects page: their projects, read, with progress recorded on their tasks. */
export function MemberProjectsView() {
  const [searchParams] = useSearchParams();
  const businessQuery = useBusinesses();
  const projectsQuery = useQuery({
    ...projectQueries.unscoped(),
    refetchInterval: MEMBER_REFRESH_MS,
    enabled: businessQuery.isSuccess,
  });
  const itemsQuery = useQuery({ ...projectItemQueries.unscoped(), refetchInterval: MEMBER_REFRESH_MS });
  const sectionsQuery = useQuery({ ...projectSectionQueries.unscoped(), refetchInterval: MEMBER_REFRESH_MS });
  const [selectedBusiness, setSelectedBusiness] = useState<number | null>(null);
  const [selectedProject, setSelectedProject] = useState<number | null>(null);
  const [appliedUrlProject, setAppliedUrlProject] = useState<number | null>(null);

  const businesses = businessQuery.data?.businesses ?? [];
  const projects = projectsQuery.data;
  const effectiveBusiness = selectedBusiness ?? businessQuery.data?.primary_business_id ?? null;
  const shownProjects = useMemo(
    () => (projects ?? []).filter((project) => effectiveBusiness === null || project.business_id === effectiveBusiness),
    [projects, effectiveBusiness],
  );
  const current: Project | undefined = shownProjects.find((project) => project.id === selectedProject) ?? shownProjects[0];
  const projectSections = useMemo<WindowedSelectSection[]>(
    () => [
      {
        key: "projects",
        label: null,
        options: shownProjects.map((project) => ({ value: String(project.id), label: project.name })),
      },
    ],
    [shownProjects],
  );

  const urlProjectId = parseProjectId(searchParams.get("projectId"));
  const urlTaskId = parseProjectId(searchParams.get("taskId"));
  useEffect(() => {
    if (urlProjectId === null) {
      setAppliedUrlProject(null);
      return;
    }
    if (urlProjectId === appliedUrlProject) return;
    const project = projects?.find((entry) => entry.id === urlProjectId);
    if (!project) return;
    setAppliedUrlProject(project.id);
    setSelectedProject(project.id);
    setSelectedBusiness(project.business_id);
  }, [urlProjectId, appliedUrlProject, projects]);

  const items = itemsQuery.data;
  const targetedTask =
    current && current.id === urlProjectId && urlTaskId !== null
      ? items?.find((item) => item.id === urlTaskId && item.project_id === current.id && item.category === "project_tasks")
      : undefined;
  const targetedId = targetedTask?.id ?? null;

  const blocks = useMemo(
    () =>
      current && items && sectionsQuery.data ? memberBlocks(current.id, items, sectionsQuery.data, targetedId !== null) : [],
    [current, items, sectionsQuery.data, targetedId],
  );

  // The task's card appears only once the sections have answered too, which can
  // be after the items: focus it when it is first drawn, and only once per link.
  const focusedTarget = useRef<number | null>(null);
  useEffect(() => {
    if (targetedId === null) {
      focusedTarget.current = null;
      return;
    }
    if (focusedTarget.current === targetedId) return;
    const card = document.getElementById(`project-task-${targetedId}`);
    if (!card) return;
    focusedTarget.current = targetedId;
    card.scrollIntoView?.({ behavior: "smooth", block: "center" });
    card.focus({ preventScroll: true });
  }, [targetedId, blocks]);
  const failure = [businessQuery, projectsQuery, itemsQuery, sectionsQuery].find((query) => query.isError)?.error;
  const readOnly = current ? current.status === "completed" || current.archived_at !== null : true;

  return (
    <PageFrame title="Projects">
      <label className="flex max-w-sm flex-col gap-1 text-sm font-medium text-graphite">
        Workspace
        <select
          aria-label="Projects business"
          className={formSelectClass}
          value={effectiveBusiness ?? ""}
          onChange={(event) => {
            setSelectedBusiness(Number(event.target.value));
            setSelectedProject(null);
          }}
        >
          {businesses.map((business) => (
            <option key={business.id} value={business.id}>
              {business.name}
            </option>
          ))}
        </select>
      </label>
      <FormAlert message={failure ? `${failure.message} Please refresh.` : null} />
      {businessQuery.isPending || projectsQuery.isPending ? (
        <p className="text-sm text-graphite">Loading projects…</p>
      ) : current ? (
        <>
          <div className="flex max-w-sm flex-col gap-1 text-sm font-medium text-graphite">
            <span aria-hidden>Project</span>
            <WindowedSelect
              label="Project"
              buttonClassName={PROJECT_SELECT_CLASS}
              value={String(current.id)}
              sections={projectSections}
              onChange={(value) => setSelectedProject(Number(value))}
            />
          </div>
          <article className="flex flex-col gap-2 rounded-xl border border-ink/10 bg-surface p-4">
            <h2 className="text-lg font-semibold text-ink">{current.name}</h2>
            {current.job_site_address && <p className="text-sm text-ink">{current.job_site_address}</p>}
            {current.description && <p className="text-sm whitespace-pre-line text-ink">{current.description}</p>}
            {current.notes && <p className="text-sm whitespace-pre-line text-ink">{current.notes}</p>}
            <p className="text-sm text-graphite">
              {current.start_date ?? "Start date not set"} → {current.estimated_finish ?? "Finish date not set"} ·{" "}
              {current.status.replaceAll("_", " ")}
            </p>
          </article>
          <ProjectFieldLinks
            projectId={current.id}
            businessTimeZone={resolveBusinessTimeZone(
              businesses.find((business) => business.id === current.business_id)?.timezone,
            )}
          />
          {itemsQuery.isPending || sectionsQuery.isPending ? (
            <p className="text-sm text-graphite">Loading project details…</p>
          ) : (
            blocks.map((block) => (
              <section key={block.category} aria-label={block.title} className="flex flex-col gap-2">
                <h3 className="text-sm font-semibold tracking-wide text-ink uppercase">{block.title}</h3>
                {block.category === "project_tasks" ? (
                  <MemberTaskList tasks={block.items} readOnly={readOnly} targetedId={targetedId} />
                ) : (
                  <MemberItemList items={block.items} />
                )}
              </section>
            ))
          )}
        </>
      ) : (
        <p className="text-sm text-graphite">No projects assigned. Ask your Owner or Administrator to assign your job site.</p>
      )}
    </PageFrame>
  );
}

/** The task cards; a long list draws only those near the window, the targeted and the edited ones always. */
function MemberTaskList({
  tasks,
  readOnly,
  targetedId,
}: {
  tasks: readonly ProjectItem[];
  readOnly: boolean;
  targetedId: number | null;
}) {
  const [dirty, setDirty] = useState<ReadonlySet<number>>(new Set());
  const onDirtyChange = useCallback((taskId: number, isDirty: boolean) => {
    setDirty((current) => {
      if (current.has(taskId) === isDirty) return current;
      const next = new Set(current);
      if (isDirty) next.add(taskId);
      else next.delete(taskId);
      return next;
    });
  }, []);
  const byId = useMemo(() => new Map(tasks.map((task) => [task.id, task])), [tasks]);
  const ids = useMemo(() => tasks.map((task) => task.id), [tasks]);
  const pinned = useMemo(() => new Set([...dirty, ...(targetedId === null ? [] : [targetedId])]), [dirty, targetedId]);
  if (tasks.length === 0) return <p className="text-sm text-graphite">No tasks on this project.</p>;
  const card = (id: number) => (
    <ProjectTaskProgressEditor key={id} task={byId.get(id)!} readOnly={readOnly} onDirtyChange={onDirtyChange} />
  );
  return ids.length >= VIRTUAL_LIST_FROM ? (
    <VirtualSlots ids={ids} pinned={pinned} renderSlot={card} />
  ) : (
    <div className="flex flex-col gap-2">{ids.map(card)}</div>
  );
}

const NOTHING_PINNED: ReadonlySet<number> = new Set();

/** The read-only cards of a block other than tasks; a long list draws only those near the window. */
function MemberItemList({ items }: { items: readonly ProjectItem[] }) {
  const byId = useMemo(() => new Map(items.map((item) => [item.id, item])), [items]);
  const ids = useMemo(() => items.map((item) => item.id), [items]);
  const card = useCallback((id: number) => <MemberItemCard key={id} item={byId.get(id)!} />, [byId]);
  return ids.length >= VIRTUAL_LIST_FROM ? (
    <VirtualSlots ids={ids} pinned={NOTHING_PINNED} renderSlot={card} />
  ) : (
    <>{ids.map(card)}</>
  );
}

function MemberItemCard({ item }: { item: ProjectItem }) {
  return (
    <div className="flex flex-col gap-1 rounded-lg border border-ink/10 bg-surface px-3 py-2">
      <p className="font-medium text-ink">{item.title}</p>
      {item.notes && <p className="text-sm whitespace-pre-line text-graphite">{item.notes}</p>}
      {item.item_date && (
        <p className="text-xs text-graphite">
          {item.item_date} {item.item_time ?? ""}
        </p>
      )}
    </div>
  );
}
