/**
 * What the templates page derives from the library answer: the visible and
 * current template, its tasks in order, the sections it shows, the selection
 * and the texts the copy actions write.
 */
import { formatChecklist } from "@/components/copyForAi";
import { readHours } from "@/lib/taskHours";
import type { ProjectTemplate, ProjectTemplateSection, ProjectTemplateTask } from "@/records/projectTemplates";

/** Templates of the list on the switch's side (archived or active), in the order received. */
export function visibleTemplates(list: readonly ProjectTemplate[], archived: boolean): ProjectTemplate[] {
  return list.filter((template) => (archived ? template.archived_at !== null : template.archived_at === null));
}

/** The selected template when it is visible, else the first visible one. */
export function currentTemplate(visible: readonly ProjectTemplate[], selectedId: number | null): ProjectTemplate | null {
  return visible.find((template) => template.id === selectedId) ?? visible[0] ?? null;
}

export function allTasks(template: ProjectTemplate | null): ProjectTemplateTask[] {
  return template ? template.sections.flatMap((section) => section.tasks) : [];
}

/** The picked tasks in list order; ids of tasks that are gone are ignored. */
export function selectedTasks(tasks: readonly ProjectTemplateTask[], selectedIds: ReadonlySet<number>): ProjectTemplateTask[] {
  return tasks.filter((task) => selectedIds.has(task.id));
}

/** What "Copy Checklist" and "Copy for AI" copy: the selection, or every task without one. */
export function copySet(
  tasks: readonly ProjectTemplateTask[],
  selected: readonly ProjectTemplateTask[],
): readonly ProjectTemplateTask[] {
  return selected.length > 0 ? selected : tasks;
}

const FIXED_SECTIONS = [
  ["materials", "Materials"],
  ["equipment", "Equipment"],
  ["project_tasks", "Project Tasks"],
] as const;

/** The sections the editor shows: the three fixed ones, then the template's timeline and custom sections. */
export function shownSections(template: ProjectTemplate): ProjectTemplateSection[] {
  const fixed = FIXED_SECTIONS.map(([category, label]) => {
    const section = template.sections.find((entry) => entry.category === category);
    return { category, title: section?.title || label, tasks: section?.tasks ?? [] };
  });
  const extra = template.sections.filter((section) => section.category === "timeline" || section.category.startsWith("custom_"));
  return [...fixed, ...extra];
}

/** The library entry's line under the name: the description, else "<n> sections / <m> tasks". */
export function libraryLine(template: ProjectTemplate): string {
  if (template.description?.trim()) return template.description;
  return `${template.sections.length} sections / ${allTasks(template).length} tasks`;
}

/** Null (or an empty text) is no estimate; 0 is an estimate of zero hours. */
export function hasEstimate(task: Pick<ProjectTemplateTask, "estimated_hours">): boolean {
  return readHours(task.estimated_hours) !== null;
}

const hoursFormat = new Map<string, Intl.NumberFormat>();

/** Hours in the viewer's locale with at most two fraction digits: 1234 gives "1,234 hrs" in US English. */
export function formatTemplateHours(value: unknown, locale?: string): string {
  const key = locale ?? "";
  let format = hoursFormat.get(key);
  if (!format) {
    format = new Intl.NumberFormat(locale, { maximumFractionDigits: 2 });
    hoursFormat.set(key, format);
  }
  return `${format.format(readHours(value) ?? Number.NaN)} hrs`;
}

/** The template's name, an empty line, then each task with its estimate in brackets when it has one. */
export function copySelectedText(templateName: string, tasks: readonly ProjectTemplateTask[]): string {
  const lines = tasks.map((task) =>
    hasEstimate(task) ? `${task.title} (${formatTemplateHours(task.estimated_hours)})` : task.title,
  );
  return [templateName, "", ...lines].join("\n").trim();
}

/** Every task unticked, without a heading. */
export function checklistText(tasks: readonly ProjectTemplateTask[]): string {
  return formatChecklist(
    "",
    tasks.map((task) => ({ title: task.title, checked: false })),
  );
}

/** A headed checklist ticked where the task is checked by default. */
export function aiText(templateName: string, tasks: readonly ProjectTemplateTask[]): string {
  return formatChecklist(
    `Project Template: ${templateName}`,
    tasks.map((task) => ({ title: task.title, checked: task.default_checked })),
  );
}
