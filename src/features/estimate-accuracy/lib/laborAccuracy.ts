/**
 * How well estimated labor hours matched the hours worked, computed from the
 * completed task items: totals, one row per project (or legacy project name),
 * repeated task titles, the latest completed projects and the projects that
 * share task titles with a chosen one. Pure: the same lists give the same figures.
 */
import { MAX_TASK_HOURS, normalizeTaskTitle } from "@/lib/taskHours";

/** What the figures read of a project item. */
export interface AccuracyItem {
  id: number;
  title: string;
  category: string;
  is_completed: boolean;
  estimated_hours: unknown;
  actual_hours: unknown;
  updated_at: string;
  project_id: number | null;
  project_name: string;
  business_id: number;
}

export interface AccuracyProject {
  id: number;
  name: string;
}

export interface AccuracyBusiness {
  id: number;
  name: string;
  color: string;
}

export interface AccuracyTask {
  id: number;
  title: string;
  normalizedName: string;
  estimatedHours: number;
  actualHours: number;
  differenceHours: number;
  accuracyPercent: number;
  completedAt: string;
}

export interface ProjectAccuracyRow {
  projectId: number | null;
  projectKey: string;
  projectName: string;
  businessId: number;
  businessName: string;
  businessColor: string;
  estimatedHours: number;
  actualHours: number;
  differenceHours: number;
  accuracyPercent: number;
  completedAt: string;
  taskCount: number;
  tasks: AccuracyTask[];
}

export interface TaskAccuracyRow {
  taskName: string;
  normalizedName: string;
  averageEstimatedHours: number;
  averageActualHours: number;
  differenceHours: number;
  accuracyPercent: number;
  timesPerformed: number;
}

export interface SimilarProjectRow {
  projectId: number | null;
  projectKey: string;
  projectName: string;
  estimatedHours: number;
  actualHours: number;
  differenceHours: number;
  accuracyPercent: number;
  matchingTasks: string[];
}

export interface LaborAccuracySummary {
  totalEstimatedHours: number;
  totalActualHours: number;
  differenceHours: number;
  overallAccuracyPercent: number;
  averageTaskAccuracyPercent: number;
  completedProjects: number;
  completedTasks: number;
  projectRows: ProjectAccuracyRow[];
  taskRows: TaskAccuracyRow[];
  historicalRows: ProjectAccuracyRow[];
  selectedProject: ProjectAccuracyRow | null;
  similarProjectRows: SimilarProjectRow[];
}

export const UNKNOWN_BUSINESS_NAME = "Unknown Business";
export const UNKNOWN_BUSINESS_COLOR = "#35483b";
export const HISTORY_LENGTH = 10;

const collator = new Intl.Collator();
export const compareText = (left: string, right: string) => collator.compare(left, right);

/** 100 for an exact match, down by the relative miss, never below 0; 0 without a positive estimate. */
export function laborAccuracyPercent(estimated: number, actual: number): number {
  if (!(estimated > 0)) return 0;
  return Math.max(0, 100 - (Math.abs(actual - estimated) / estimated) * 100);
}

/**
 * Hours sent as a number or decimal text; anything else (null, other text, infinities, more than a
 * task may hold, whose sums would overflow) is no value.
 */
function hoursOf(value: unknown): number | null {
  const number = typeof value === "number" ? value : typeof value === "string" && value.trim() !== "" ? Number(value) : NaN;
  return Number.isFinite(number) && Math.abs(number) <= MAX_TASK_HOURS ? number : null;
}

/**
 * A completed project task with an estimate above 0 and actual hours of 0 or
 * more, as a task of the figures; null for every other item (negative actual
 * hours are no usable record of work and stay out too).
 */
export function accuracyTaskOf(item: AccuracyItem): AccuracyTask | null {
  if (item.category !== "project_tasks" || item.is_completed !== true) return null;
  const estimated = hoursOf(item.estimated_hours);
  const actual = hoursOf(item.actual_hours);
  if (estimated === null || actual === null || estimated <= 0 || actual < 0) return null;
  const title = typeof item.title === "string" ? item.title : "";
  return {
    id: item.id,
    title,
    normalizedName: normalizeTaskTitle(title),
    estimatedHours: estimated,
    actualHours: actual,
    differenceHours: actual - estimated,
    accuracyPercent: laborAccuracyPercent(estimated, actual),
    completedAt: item.updated_at,
  };
}

/** "project:<id>" for an item of a project, "legacy:<business>:<name>" for one that only names its project. */
export function projectKeyOf(item: Pick<AccuracyItem, "project_id" | "business_id" | "project_name">): string {
  return item.project_id !== null && item.project_id !== undefined
    ? `project:${item.project_id}`
    : `legacy:${item.business_id}:${item.project_name}`;
}

const instant = (text: string) => {
  const time = Date.parse(text);
  return Number.isNaN(time) ? -Infinity : time;
};

function projectRowOf(
  first: AccuracyItem,
  key: string,
  tasks: AccuracyTask[],
  projects: ReadonlyMap<number, AccuracyProject>,
  businesses: ReadonlyMap<number, AccuracyBusiness>,
): ProjectAccuracyRow {
  let estimated = 0;
  let actual = 0;
  let latest = tasks[0].completedAt;
  for (const task of tasks) {
    estimated += task.estimatedHours;
    actual += task.actualHours;
    if (instant(task.completedAt) > instant(latest)) latest = task.completedAt;
  }
  const project = first.project_id === null ? undefined : projects.get(first.project_id);
  const business = businesses.get(first.business_id);
  return {
    projectId: first.project_id ?? null,
    projectKey: key,
    projectName: project?.name ?? first.project_name,
    businessId: first.business_id,
    businessName: business?.name ?? UNKNOWN_BUSINESS_NAME,
    businessColor: business?.color ?? UNKNOWN_BUSINESS_COLOR,
    estimatedHours: estimated,
    actualHours: actual,
    differenceHours: actual - estimated,
    accuracyPercent: laborAccuracyPercent(estimated, actual),
    completedAt: latest,
    taskCount: tasks.length,
    tasks: [...tasks].sort((left, right) => compareText(left.title, right.title)),
  };
}

/** Titles performed at least twice (by normalized name), worst accuracy first. */
export function buildTaskRows(tasks: readonly AccuracyTask[]): TaskAccuracyRow[] {
  const groups = new Map<string, { titles: Map<string, number>; estimated: number; actual: number; count: number }>();
  for (const task of tasks) {
    if (!task.normalizedName) continue;
    let group = groups.get(task.normalizedName);
    if (!group) groups.set(task.normalizedName, (group = { titles: new Map(), estimated: 0, actual: 0, count: 0 }));
    group.titles.set(task.title, (group.titles.get(task.title) ?? 0) + 1);
    group.estimated += task.estimatedHours;
    group.actual += task.actualHours;
    group.count += 1;
  }
  const rows: TaskAccuracyRow[] = [];
  for (const [normalizedName, group] of groups) {
    if (group.count < 2) continue;
    let taskName = "";
    let best = 0;
    for (const [title, count] of group.titles) {
      if (count > best || (count === best && compareText(title, taskName) < 0)) {
        taskName = title;
        best = count;
      }
    }
    const averageEstimatedHours = group.estimated / group.count;
    const averageActualHours = group.actual / group.count;
    rows.push({
      taskName,
      normalizedName,
      averageEstimatedHours,
      averageActualHours,
      differenceHours: averageActualHours - averageEstimatedHours,
      accuracyPercent: laborAccuracyPercent(averageEstimatedHours, averageActualHours),
      timesPerformed: group.count,
    });
  }
  return rows.sort((left, right) => left.accuracyPercent - right.accuracyPercent);
}

/** Other projects sharing at least one task title with the selected one, most shared titles first. */
export function buildSimilarProjects(
  selected: ProjectAccuracyRow | null,
  rows: readonly ProjectAccuracyRow[],
): SimilarProjectRow[] {
  if (!selected) return [];
  const names = new Set(selected.tasks.map((task) => task.normalizedName).filter(Boolean));
  const similar: SimilarProjectRow[] = [];
  for (const row of rows) {
    if (row.projectKey === selected.projectKey) continue;
    const matching = [
      ...new Set(row.tasks.filter((task) => task.normalizedName && names.has(task.normalizedName)).map((task) => task.title)),
    ];
    if (matching.length === 0) continue;
    similar.push({
      projectId: row.projectId,
      projectKey: row.projectKey,
      projectName: row.projectName,
      estimatedHours: row.estimatedHours,
      actualHours: row.actualHours,
      differenceHours: row.differenceHours,
      accuracyPercent: row.accuracyPercent,
      matchingTasks: matching.sort(compareText),
    });
  }
  return similar.sort((left, right) => right.matchingTasks.length - left.matchingTasks.length);
}

/** The latest completed projects, newest first. */
export function historicalRowsOf(rows: readonly ProjectAccuracyRow[]): ProjectAccuracyRow[] {
  return [...rows].sort((left, right) => instant(right.completedAt) - instant(left.completedAt)).slice(0, HISTORY_LENGTH);
}

export function buildLaborAccuracy({
  items,
  projects,
  businesses,
  selectedProjectKey,
}: {
  items: readonly AccuracyItem[];
  projects: readonly AccuracyProject[];
  businesses: readonly AccuracyBusiness[];
  selectedProjectKey: string | null;
}): LaborAccuracySummary {
  const projectsById = new Map(projects.map((project) => [project.id, project]));
  const businessesById = new Map(businesses.map((business) => [business.id, business]));

  const tasks: AccuracyTask[] = [];
  const groups = new Map<string, { first: AccuracyItem; tasks: AccuracyTask[] }>();
  for (const item of items) {
    const task = accuracyTaskOf(item);
    if (!task) continue;
    tasks.push(task);
    const key = projectKeyOf(item);
    const group = groups.get(key);
    if (group) group.tasks.push(task);
    else groups.set(key, { first: item, tasks: [task] });
  }

  const projectRows = [...groups].map(([key, group]) =>
    projectRowOf(group.first, key, group.tasks, projectsById, businessesById),
  );
  projectRows.sort((left, right) => left.accuracyPercent - right.accuracyPercent);
  const selectedProject = projectRows.find((row) => row.projectKey === selectedProjectKey) ?? projectRows[0] ?? null;

  let totalEstimatedHours = 0;
  let totalActualHours = 0;
  let accuracySum = 0;
  for (const task of tasks) {
    totalEstimatedHours += task.estimatedHours;
    totalActualHours += task.actualHours;
    accuracySum += task.accuracyPercent;
  }

  return {
    totalEstimatedHours,
    totalActualHours,
    differenceHours: totalActualHours - totalEstimatedHours,
    overallAccuracyPercent: laborAccuracyPercent(totalEstimatedHours, totalActualHours),
    averageTaskAccuracyPercent: tasks.length > 0 ? accuracySum / tasks.length : 0,
    completedProjects: projectRows.length,
    completedTasks: tasks.length,
    projectRows,
    taskRows: buildTaskRows(tasks),
    historicalRows: historicalRowsOf(projectRows),
    selectedProject,
    similarProjectRows: buildSimilarProjects(selectedProject, projectRows),
  };
}

export type ProjectSortKey = "project" | "business" | "estimated" | "actual" | "accuracy";
export type SortDirection = "asc" | "desc";

export interface ProjectSort {
  key: ProjectSortKey;
  direction: SortDirection;
}

export const INITIAL_PROJECT_SORT: ProjectSort = { key: "accuracy", direction: "asc" };

const COMPARE: Record<ProjectSortKey, (left: ProjectAccuracyRow, right: ProjectAccuracyRow) => number> = {
  project: (left, right) => compareText(left.projectName, right.projectName),
  business: (left, right) => compareText(left.businessName, right.businessName),
  estimated: (left, right) => left.estimatedHours - right.estimatedHours,
  actual: (left, right) => left.actualHours - right.actualHours,
  accuracy: (left, right) => left.accuracyPercent - right.accuracyPercent,
};

/** A stable sort of a copy; "desc" reverses the comparison, so equal rows keep their order either way. */
export function sortProjectRows(
  rows: readonly ProjectAccuracyRow[],
  key: ProjectSortKey,
  direction: SortDirection,
): ProjectAccuracyRow[] {
  const compare = COMPARE[key];
  return [...rows].sort(direction === "desc" ? (left, right) => compare(right, left) : compare);
}

/** The same column reverses the direction; another starts ascending for accuracy, descending otherwise. */
export function nextProjectSort(current: ProjectSort, key: ProjectSortKey): ProjectSort {
  if (current.key === key) return { key, direction: current.direction === "asc" ? "desc" : "asc" };
  return { key, direction: key === "accuracy" ? "asc" : "desc" };
}

/** The warning that a trend of one to four projects is still early. */
export function showsEarlyPatternNote(projectRowCount: number): boolean {
  return projectRowCount >= 1 && projectRowCount <= 4;
}
