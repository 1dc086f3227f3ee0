import { memo, useMemo } from "react";
import type { Business } from "@/records/businesses";
import { Plus } from "lucide-react";
import { groupBy } from "@/lib/groupBy";
import { type Project, type ProjectItem, type ProjectSection } from "@/records/projects";
import { projectItemWrites } from "@/records/projects/projectItemWrites";
import { projectSectionWrites } from "@/records/projects/projectSectionWrites";
import type { ProjectItemActions } from "../hooks/useProjectItemActions";
import type { ProjectSchedule } from "@/features/field-notes/schedule/hooks/useProjectSchedule";
import { isSectionExpanded } from "../lib/expandedSections";
import { mergeSectionOrder, sectionEntryId, sectionKey, type SectionCategory } from "@/features/field-notes/lib/projectSections";
import { FormAlert } from "@/features/field-notes/components/FormAlert";
import { ProjectItemCreateForm } from "./ProjectItemCreateForm";
import { actionItemRow } from "./ProjectItemRow";
import { ProjectSectionAccordion } from "./ProjectSectionAccordion";
import { ReorderableProjectList } from "./ReorderableProjectList";

export interface ProjectSectionListProps {
  project: Project;
  /** The project's categories in section order, hidden ones included. */
  categories: readonly SectionCategory[];
  sectionIndex: ReadonlyMap<string, ProjectSection>;
  items: readonly ProjectItem[];
  /** The category of the task the address focuses, shown even when hidden. */
  focusedCategory: string | null;
  /** The task the address focuses, rendered even in a long list. */
  focusedTaskId?: number | null;
  archivedMode: boolean;
  /** False where new items cannot be placed (the workspace "All"). */
  canAdd: boolean;
  taskAverages: ReadonlyMap<string, number>;
  actions: ProjectItemActions;
  schedule?: ProjectSchedule;
  /** The business whose zone and work days lay out the items' calendar events. */
  business?: Business;
}

const NO_ITEMS: readonly ProjectItem[] = [];

interface SectionEntry {
  id: number;
  position: number;
  category: SectionCategory;
}

/** The sections of an opened project, each with its items, in the project's section order. */
export function ProjectSectionList({
  project,
  categories,
  sectionIndex,
  items,
  focusedCategory,
  focusedTaskId = null,
  archivedMode,
  canAdd,
  taskAverages,
  actions,
  schedule,
  business,
}: ProjectSectionListProps) {
  const sectionOf = (category: string) => sectionIndex.get(sectionKey(project.id, category));
  const isHidden = (category: string) => sectionOf(category)?.is_visible === false && category !== focusedCategory;
  // Positions are the places in the sorted category list, so the list's own tie rule never reorders them.
  const entries: SectionEntry[] = categories
    .map((category, position) => ({ id: sectionEntryId(category.id, sectionOf(category.id)), position, category }))
    .filter((entry) => !isHidden(entry.category.id));
  const itemsByCategory = useMemo(() => groupBy(items, (item) => item.category), [items]);
  const tasks = itemsByCategory.get("project_tasks") ?? NO_ITEMS;

  /** The whole order of the project's sections, the hidden ones kept in their places, for the shown ones in this order. */
  function sectionOrder(ids: number[]) {
    const byId = new Map(entries.map((entry) => [entry.id, entry.category.id]));
    const shown = ids.map((id) => byId.get(id)).filter((category): category is string => category !== undefined);
    const hidden = new Set(categories.filter((category) => isHidden(category.id)).map((category) => category.id));
    const categoryIds = mergeSectionOrder(
      categories.map((category) => category.id),
      hidden,
      shown,
    );
    return { projectId: project.id, categories: categoryIds };
  }

  const { create } = actions;
  const renderSection = (entry: SectionEntry, reorder?: Parameters<typeof ProjectSectionAccordion>[0]["reorder"]) => {
    const category = entry.category;
    const sectionItems = itemsByCategory.get(category.id) ?? [];
    const formOpen = create.draft !== null && create.draft.category === category.id && create.draft.project_id === project.id;
    return (
      <ProjectSectionAccordion
        icon={category.icon}
        defaultLabel={category.label}
        section={sectionOf(category.id)}
        itemCount={sectionItems.length}
        isExpanded={isSectionExpanded(actions.expanded, project.id, category.id)}
        onToggle={() => actions.toggleSection(project.id, category.id)}
        reorder={reorder}
        addAction={
          !archivedMode && canAdd ? (
            <button
              type="button"
              aria-label={category.createLabel}
              disabled={formOpen}
              onClick={() => create.open(project.id, category.id)}
              className="flex items-center gap-1 text-sm"
            >
              <Plus aria-hidden="true" className="h-4 w-4" />
              Add
            </button>
          ) : undefined
        }
      >
        {formOpen && !archivedMode && canAdd && (
          <ProjectItemCreateForm
            category={category.id}
            draft={create.draft!}
            isSaving={create.isCreating}
            error={create.error}
            onChange={create.change}
            onCancel={create.cancel}
            onSubmit={(event) => void create.submit(event)}
          />
        )}
        {sectionItems.length === 0 ? (
          <p className="text-sm text-graphite">No items</p>
        ) : (
          <SectionItems
            projectId={project.id}
            category={category.id}
            items={sectionItems}
            tasks={tasks}
            focusedTaskId={category.id === "project_tasks" ? focusedTaskId : null}
            taskAverages={taskAverages}
            actions={actions}
            schedule={schedule}
            business={business}
          />
        )}
      </ProjectSectionAccordion>
    );
  };

  return (
    <div className="flex flex-col gap-3">
      <FormAlert message={actions.statusLines.get(project.id)} />
      {archivedMode ? (
        entries.map((entry) => <div key={entry.id}>{renderSection(entry)}</div>)
      ) : (
        <ReorderableProjectList
          items={entries}
          order={{ write: projectSectionWrites.reorder, input: sectionOrder }}
          orderLabel="section"
          renderItem={(entry, handles) => renderSection(entry, handles)}
        />
      )}
    </div>
  );
}

interface SectionItemsProps {
  projectId: number;
  category: string;
  items: readonly ProjectItem[];
  tasks: readonly ProjectItem[];
  focusedTaskId: number | null;
  taskAverages: ReadonlyMap<string, number>;
  actions: ProjectItemActions;
  schedule?: ProjectSchedule;
  /** The business whose zone and work days lay out the items' calendar events. */
  business?: Business;
}

/**
 * The rows of one section. Kept apart (and memoised) so that moving a section
 * re-renders the section headers, not every row of every section.
 */
const SectionItems = memo(function SectionItems({
  projectId,
  category,
  items,
  tasks,
  focusedTaskId,
  taskAverages,
  actions,
  schedule,
  business,
}: SectionItemsProps) {
  const pinnedIds = useMemo(() => (focusedTaskId === null ? undefined : [focusedTaskId]), [focusedTaskId]);
  const order = useMemo(
    () => ({ write: projectItemWrites.reorder, input: (itemIds: number[]) => ({ projectId, category, itemIds }) }),
    [projectId, category],
  );
  return (
    <ReorderableProjectList
      items={items}
      order={order}
      pinnedIds={pinnedIds}
      renderItem={(item, handles) =>
        actionItemRow(item, actions, { taskAverages, projectTasks: tasks, reorder: handles, schedule, business })
      }
    />
  );
});
