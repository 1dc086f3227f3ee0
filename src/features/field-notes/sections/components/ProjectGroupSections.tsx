import { useMemo } from "react";
import { Package } from "lucide-react";
import { ShowMore, usePagedCount } from "@/components/ShowMore";
import { groupBy } from "@/lib/groupBy";
import type { ProjectItem, ProjectSection } from "@/records/projects";
import type { ProjectItemActions } from "../hooks/useProjectItemActions";
import { isSectionExpanded } from "../lib/expandedSections";
import { PROJECT_SECTION_CATEGORIES, sectionKey } from "@/features/field-notes/lib/projectSections";
import type { ProjectGroup } from "@/features/field-notes/lib/projectGroups";
import { FormAlert } from "@/features/field-notes/components/FormAlert";
import { actionItemRow } from "./ProjectItemRow";
import { ProjectSectionAccordion } from "./ProjectSectionAccordion";

export interface ProjectGroupSectionsProps {
  /** A group of items that carry only a project name (no project record). */
  group: ProjectGroup;
  sectionIndex: ReadonlyMap<string, ProjectSection>;
  taskAverages: ReadonlyMap<string, number>;
  actions: ProjectItemActions;
}

/**
 * The sections of a group without a project: one per category its items use,
 * built-in ones first, each with its count and its rows. Ordering and new items
 * need a project id, so there are no handles and no add action here.
 */
export function ProjectGroupSections({ group, sectionIndex, taskAverages, actions }: ProjectGroupSectionsProps) {
  const byCategory = useMemo(
    () =>
      groupBy(
        [...group.items].sort((left, right) => left.position - right.position || left.id - right.id),
        (item) => item.category,
      ),
    [group.items],
  );
  const builtIn = PROJECT_SECTION_CATEGORIES.filter((category) => byCategory.has(category.id));
  const custom = [...byCategory.keys()]
    .filter((category) => !PROJECT_SECTION_CATEGORIES.some((entry) => entry.id === category))
    .map((category) => ({ id: category, label: category, icon: Package }));
  const tasks = byCategory.get("project_tasks") ?? [];

  return (
    <div className="flex flex-col gap-3">
      <FormAlert message={actions.statusLines.get(group.name)} />
      {[...builtIn, ...custom].map((category) => {
        const sectionItems = byCategory.get(category.id) ?? [];
        return (
          <ProjectSectionAccordion
            key={category.id}
            icon={category.icon}
            defaultLabel={category.label}
            section={sectionIndex.get(sectionKey(group.name, category.id))}
            itemCount={sectionItems.length}
            isExpanded={isSectionExpanded(actions.expanded, group.name, category.id)}
            onToggle={() => actions.toggleSection(group.name, category.id)}
          >
            <GroupSectionRows items={sectionItems} tasks={tasks} taskAverages={taskAverages} actions={actions} />
          </ProjectSectionAccordion>
        );
      })}
    </div>
  );
}

interface GroupSectionRowsProps {
  items: readonly ProjectItem[];
  tasks: readonly ProjectItem[];
  taskAverages: ReadonlyMap<string, number>;
  actions: ProjectItemActions;
}

/**
 * The rows of one section of the group, a page at a time: a group can hold a whole
 * project's items. Paging only adds rows, so a row being edited stays drawn.
 */
function GroupSectionRows({ items, tasks, taskAverages, actions }: GroupSectionRowsProps) {
  const { shown, more } = usePagedCount(items.length);
  return (
    <>
      {items.slice(0, shown).map((item) => actionItemRow(item, actions, { taskAverages, projectTasks: tasks }))}
      <ShowMore shown={shown} total={items.length} onMore={more} />
    </>
  );
}
