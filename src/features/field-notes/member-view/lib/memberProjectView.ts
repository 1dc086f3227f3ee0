/** What the member view shows of a project: its items and sections in order, and its category blocks. */
import type { ProjectItem, ProjectSection } from "@/records/projects";
import { PROJECT_CATEGORY_LABELS, PROJECT_SECTION_CATEGORIES } from "@/features/field-notes/lib/projectSections";

export interface MemberBlock {
  category: string;
  title: string;
  items: ProjectItem[];
}

const byPositionThenId = (left: { position: number; id: number }, right: { position: number; id: number }) =>
  left.position - right.position || left.id - right.id;

/**
 * The project's blocks: its sections' categories in section order, then the
 * built-in ones, each once. A hidden section shows no block (the tasks still
 * do while a task is targeted); a category other than tasks without items neither.
 */
export function memberBlocks(
  projectId: number,
  items: readonly ProjectItem[],
  sections: readonly ProjectSection[],
  taskTargeted: boolean,
): MemberBlock[] {
  const ownItems = items.filter((item) => item.project_id === projectId).sort(byPositionThenId);
  const ownSections = sections
    .filter((section) => section.project_id === projectId)
    .sort((left, right) => left.position - right.position);
  const categories = [
    ...new Set([...ownSections.map((section) => section.category), ...PROJECT_SECTION_CATEGORIES.map((entry) => entry.id)]),
  ];
  const blocks: MemberBlock[] = [];
  for (const category of categories) {
    const section = ownSections.find((entry) => entry.category === category);
    const blockItems = ownItems.filter((item) => item.category === category);
    if (section?.is_visible === false && !(category === "project_tasks" && taskTargeted)) continue;
    if (category !== "project_tasks" && blockItems.length === 0) continue;
    blocks.push({ category, title: section?.title || PROJECT_CATEGORY_LABELS[category] || category, items: blockItems });
  }
  return blocks;
}
