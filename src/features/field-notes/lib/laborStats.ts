/**
 * Progress and labor figures computed from the task items the page holds:
 * per-project estimate summaries, the mean estimate of each task title, and
 * how a project's total compares with projects sharing a task title.
 */
import { normalizeTaskTitle, readHours } from "@/lib/taskHours";
import { groupBy } from "@/lib/groupBy";
import type { HoursValue, Project } from "@/records/projects";

/** Fixed divisor of "work days left": the business's own hours do not enter. */
export const HOURS_PER_WORK_DAY_FOR_PROGRESS = 8;

export interface LaborTask {
  id: number;
  project_id: number | null;
  title: string;
  estimated_hours: HoursValue;
  is_completed: boolean;
  category?: string;
}

export interface ProjectEstimateSummaryData {
  projectId: number | null;
  totalEstimated: number;
  completedEstimated: number;
  remainingEstimated: number;
  progressPercent: number;
  remainingWorkDays: number;
  hasEstimates: boolean;
}

export interface SimilarProjectStats {
  count: number;
  averageEstimatedHours: number;
  currentEstimatedHours: number;
}

export interface ProjectLaborStats {
  taskAverages: Map<string, number>;
  projectSummaries: Map<number | null, ProjectEstimateSummaryData>;
  similarProjectStats: SimilarProjectStats | null;
}

type EstimateTotals = Map<string, { sum: number; count: number }>;

function addEstimate(totals: EstimateTotals, title: string, hours: number | null) {
  if (!title || hours === null) return;
  const entry = totals.get(title) ?? { sum: 0, count: 0 };
  entry.sum += hours;
  entry.count += 1;
  totals.set(title, entry);
}

const averagesOf = (totals: EstimateTotals) => new Map([...totals].map(([title, { sum, count }]) => [title, sum / count]));

export function averageEstimateByTitle(tasks: readonly LaborTask[]): Map<string, number> {
  const totals: EstimateTotals = new Map();
  for (const task of tasks) addEstimate(totals, normalizeTaskTitle(task.title), readHours(task.estimated_hours));
  return averagesOf(totals);
}

export function summarizeProjectEstimates(projectId: number | null, tasks: readonly LaborTask[]): ProjectEstimateSummaryData {
  let total = 0;
  let completed = 0;
  for (const task of tasks) {
    const hours = readHours(task.estimated_hours);
    if (hours === null) continue;
    total += hours;
    if (task.is_completed) completed += hours;
  }
  const remaining = Math.max(total - completed, 0);
  const hasEstimates = total > 0;
  return {
    projectId,
    totalEstimated: total,
    completedEstimated: completed,
    remainingEstimated: remaining,
    progressPercent: hasEstimates ? (completed / total) * 100 : 0,
    remainingWorkDays: hasEstimates ? remaining / HOURS_PER_WORK_DAY_FOR_PROGRESS : 0,
    hasEstimates,
  };
}

/**
 * The task figures that do not depend on which project is open: kept while the
 * item and project lists stay the same, so opening a project only compares titles.
 */
export interface ProjectLaborIndex {
  taskAverages: Map<string, number>;
  projectSummaries: Map<number | null, ProjectEstimateSummaryData>;
  /** Each project's normalized task titles (blank ones left out), each with the place of its first task in the list. */
  titlesByProject: Map<number | null, Map<string, number>>;
}

export function indexProjectLabor(items: readonly LaborTask[], projects: readonly Pick<Project, "id">[]): ProjectLaborIndex {
  const tasks = items.filter((item) => item.category === undefined || item.category === "project_tasks");
  const byProject = groupBy(tasks, (task) => task.project_id);
  const titlesByProject = new Map<number | null, Map<string, number>>();
  const totals: EstimateTotals = new Map();
  tasks.forEach((task, place) => {
    const title = normalizeTaskTitle(task.title);
    if (!title) return;
    let titles = titlesByProject.get(task.project_id);
    if (!titles) titlesByProject.set(task.project_id, (titles = new Map()));
    if (!titles.has(title)) titles.set(title, place);
    addEstimate(totals, title, readHours(task.estimated_hours));
  });
  const projectSummaries = new Map<number | null, ProjectEstimateSummaryData>();
  for (const project of projects)
    projectSummaries.set(project.id, summarizeProjectEstimates(project.id, byProject.get(project.id) ?? []));
  for (const [projectId, list] of byProject) {
    if (!projectSummaries.has(projectId)) projectSummaries.set(projectId, summarizeProjectEstimates(projectId, list));
  }
  return { taskAverages: averagesOf(totals), projectSummaries, titlesByProject };
}

/** How the project's estimated total compares with the projects sharing one of its task titles. */
export function similarProjectStats(project: Pick<Project, "id">, index: ProjectLaborIndex): SimilarProjectStats {
  const { projectSummaries: summaries, titlesByProject } = index;
  const ownTitles = titlesByProject.get(project.id);
  // Similar projects in the order their first shared title appears in the list, as the totals are summed.
  const similar: Array<{ id: number; place: number }> = [];
  if (ownTitles) {
    for (const [id, titles] of titlesByProject) {
      if (id === null || id === project.id) continue;
      let place = Infinity;
      for (const [title, first] of titles) if (first < place && ownTitles.has(title)) place = first;
      if (place !== Infinity) similar.push({ id, place });
    }
  }
  const totals = similar
    .sort((left, right) => left.place - right.place)
    .map(({ id }) => summaries.get(id))
    .filter((summary): summary is ProjectEstimateSummaryData => summary?.hasEstimates === true)
    .map((summary) => summary.totalEstimated);
  return {
    count: totals.length,
    averageEstimatedHours: totals.length > 0 ? totals.reduce((sum, value) => sum + value, 0) / totals.length : 0,
    currentEstimatedHours: summaries.get(project.id)?.totalEstimated ?? 0,
  };
}

/** The page's figures from the index, for the project shown first (none without one). */
export function laborStatsFor(index: ProjectLaborIndex, currentProject: Pick<Project, "id"> | null): ProjectLaborStats {
  return {
    taskAverages: index.taskAverages,
    projectSummaries: index.projectSummaries,
    similarProjectStats: currentProject ? similarProjectStats(currentProject, index) : null,
  };
}

export function buildProjectLaborStats(
  items: readonly LaborTask[],
  projects: readonly Pick<Project, "id">[],
  currentProject: Pick<Project, "id"> | null,
): ProjectLaborStats {
  return laborStatsFor(indexProjectLabor(items, projects), currentProject);
}
