/**
 * Progress and labor figures computed from the task items the page holds:
 * per-project estimate summaries, the mean estimate of each task title, and
 * how a project's total compares with projects sharing a task title.
 */
import { normalizeTaskTitle, readHours } from "@/lib/taskHours";
import type { HoursValue, Project } from "../api/projectRecords";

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

export function averageEstimateByTitle(tasks: readonly LaborTask[]): Map<string, number> {
  const totals = new Map<string, { sum: number; count: number }>();
  for (const task of tasks) {
    const title = normalizeTaskTitle(task.title);
    const hours = readHours(task.estimated_hours);
    if (!title || hours === null) continue;
    const entry = totals.get(title) ?? { sum: 0, count: 0 };
    entry.sum += hours;
    entry.count += 1;
    totals.set(title, entry);
  }
  return new Map([...totals].map(([title, { sum, count }]) => [title, sum / count]));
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

export function similarProjectStats(
  project: Pick<Project, "id">,
  tasks: readonly LaborTask[],
  summaries: ReadonlyMap<number | null, ProjectEstimateSummaryData>,
): SimilarProjectStats {
  const ownTitles = new Set(
    tasks.filter((task) => task.project_id === project.id).map((task) => normalizeTaskTitle(task.title)).filter(Boolean),
  );
  const similar = new Set<number>();
  for (const task of tasks) {
    if (task.project_id === null || task.project_id === project.id) continue;
    if (ownTitles.has(normalizeTaskTitle(task.title))) similar.add(task.project_id);
  }
  const totals = [...similar]
    .map((id) => summaries.get(id))
    .filter((summary): summary is ProjectEstimateSummaryData => summary?.hasEstimates === true)
    .map((summary) => summary.totalEstimated);
  return {
    count: totals.length,
    averageEstimatedHours: totals.length > 0 ? totals.reduce((sum, value) => sum + value, 0) / totals.length : 0,
    currentEstimatedHours: summaries.get(project.id)?.totalEstimated ?? 0,
  };
}

export function buildProjectLaborStats(
  items: readonly LaborTask[],
  projects: readonly Pick<Project, "id">[],
  currentProject: Pick<Project, "id"> | null,
): ProjectLaborStats {
  const tasks = items.filter((item) => item.category === undefined || item.category === "project_tasks");
  const byProject = new Map<number | null, LaborTask[]>();
  for (const task of tasks) {
    const list = byProject.get(task.project_id);
    if (list) list.push(task);
    else byProject.set(task.project_id, [task]);
  }
  const projectSummaries = new Map<number | null, ProjectEstimateSummaryData>();
  for (const project of projects) projectSummaries.set(project.id, summarizeProjectEstimates(project.id, byProject.get(project.id) ?? []));
  for (const [projectId, list] of byProject) {
    if (!projectSummaries.has(projectId)) projectSummaries.set(projectId, summarizeProjectEstimates(projectId, list));
  }
  return {
    taskAverages: averageEstimateByTitle(tasks),
    projectSummaries,
    similarProjectStats: currentProject ? similarProjectStats(currentProject, tasks, projectSummaries) : null,
  };
}
