import { CalendarDays, Hammer, Package, Wrench, type LucideIcon } from "lucide-react";
import type { ProjectSection } from "@/records/projects";

export interface SectionCategory {
  id: string;
  label: string;
  createLabel: string;
  icon: LucideIcon;
}

/** The built-in categories, in their default section order. */
export const PROJECT_SECTION_CATEGORIES: readonly SectionCategory[] = [
  { id: "project_tasks", label: "Tasks", createLabel: "Add Task", icon: Hammer },
  { id: "materials", label: "Materials", createLabel: "Add Material", icon: Package },
  { id: "equipment", label: "Equipment", createLabel: "Add Equipment", icon: Wrench },
  { id: "timeline", label: "Timeline", createLabel: "Add Timeline Item", icon: CalendarDays },
];

export const PROJECT_CATEGORY_LABELS: Readonly<Record<string, string>> = Object.fromEntries(
  PROJECT_SECTION_CATEGORIES.map((category) => [category.id, category.label]),
);

export const isCustomCategory = (category: string) => category.startsWith("custom_");

/** A section's lookup key: its project id (the project name when there is none), ":" and its category. */
export function sectionKey(project: number | string | null, category: string): string {
  return `${project}:${category}`;
}

export function indexProjectSections(sections: readonly ProjectSection[]): Map<string, ProjectSection> {
  return new Map(sections.map((section) => [sectionKey(section.project_id ?? section.project_name, section.category), section]));
}

export interface SectionListContext {
  /** The page's sections by `sectionKey`. */
  sectionIndex: ReadonlyMap<string, ProjectSection>;
  /** The page's sections in the order the service lists them. */
  sections: readonly ProjectSection[];
  /** The project of the task the address focuses, if any. */
  focusedTaskProjectId: number | null;
}

/** The categories of one project, in section order: built-in ones by project kind, then its custom sections. */
export function projectSectionCategories(projectId: number, isContract: boolean, context: SectionListContext): SectionCategory[] {
  const wantsTasks = context.focusedTaskProjectId === projectId;
  const builtIn = PROJECT_SECTION_CATEGORIES.filter((category) =>
    category.id === "project_tasks" ? !isContract || wantsTasks : category.id === "timeline" ? isContract : !isContract,
  );
  const custom = context.sections
    .filter((section) => section.project_id === projectId && isCustomCategory(section.category))
    .map((section) => ({ id: section.category, label: section.title, createLabel: "Add Item", icon: Package }));
  const placeOf = (category: SectionCategory) =>
    context.sectionIndex.get(sectionKey(projectId, category.id))?.position ??
    PROJECT_SECTION_CATEGORIES.findIndex((entry) => entry.id === category.id);
  // Array sort is stable: ties keep built-in before custom, each in its own order.
  return [...builtIn, ...custom].sort((left, right) => placeOf(left) - placeOf(right));
}

/** The list id of a section: a custom section's record id, a built-in category's negative place (−1 … −4). */
export function sectionEntryId(category: string, section: ProjectSection | undefined): number {
  if (isCustomCategory(category) && section) return section.id;
  return -(PROJECT_SECTION_CATEGORIES.findIndex((entry) => entry.id === category) + 1);
}

/** The full category order to save: hidden categories keep their slots, shown ones fill the rest in their new order. */
export function mergeSectionOrder(
  allCategories: readonly string[],
  hidden: ReadonlySet<string>,
  shownInNewOrder: readonly string[],
): string[] {
  const queue = [...shownInNewOrder];
  return allCategories.map((category) => (hidden.has(category) ? category : (queue.shift() ?? category)));
}
