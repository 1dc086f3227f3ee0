import { hoursInputError, parseHoursInput, readHours } from "@/lib/taskHours";

/**
 * The stored hours as the edit form starts with them, exactly: one decimal
 * (1.75 shown as 1.8) would fail the inputs' quarter-hour steps, so the form
 * could not be sent, and would change the hours on the next save.
 */
export function exactHoursInput(value: unknown): string {
  const hours = readHours(value);
  return hours === null ? "" : String(hours);
}
import type { NewProjectItem, Project, ProjectItem, ProjectItemChanges, TaskStatus } from "@/records/projects";

export interface ProjectItemDraft {
  project_id: number | null;
  category: string;
  title: string;
  notes: string;
  estimated_hours: string;
  actual_hours: string;
  item_date: string;
  item_time: string;
}

export const EMPTY_PROJECT_ITEM_DRAFT: ProjectItemDraft = {
  project_id: null,
  category: "project_tasks",
  title: "",
  notes: "",
  estimated_hours: "",
  actual_hours: "",
  item_date: "",
  item_time: "",
};

const orNull = (text: string) => (text.trim() === "" ? null : text.trim());

/** Why a task's typed hours cannot be sent (more than a task may hold), or null. */
export function taskHoursError(drafts: Pick<ProjectItemDraft, "estimated_hours" | "actual_hours">): string | null {
  return hoursInputError(drafts.estimated_hours, "Estimated hours") ?? hoursInputError(drafts.actual_hours, "Actual hours");
}

/** The create request of a draft in its project. */
export function createItemBody(project: Project, draft: ProjectItemDraft): NewProjectItem {
  const isTask = draft.category === "project_tasks";
  const isTimeline = draft.category === "timeline";
  return {
    business_id: project.business_id,
    project_id: project.id,
    project_name: project.name,
    category: draft.category,
    title: draft.title.trim(),
    notes: orNull(draft.notes),
    estimated_hours: isTask ? parseHoursInput(draft.estimated_hours) : null,
    actual_hours: isTask ? parseHoursInput(draft.actual_hours) : null,
    item_date: isTimeline && draft.item_date ? draft.item_date : null,
    item_time: isTimeline && draft.item_time ? draft.item_time : null,
  };
}

/** What the create form keeps after a success: its project and category, for the next item. */
export function clearedDraft(draft: ProjectItemDraft): ProjectItemDraft {
  return { ...EMPTY_PROJECT_ITEM_DRAFT, project_id: draft.project_id, category: draft.category };
}

/** The fields a row's edit form holds, as typed. */
export interface ItemEditDrafts {
  title: string;
  notes: string;
  estimated_hours: string;
  actual_hours: string;
  task_status: TaskStatus;
  predecessor_id: string;
  manual_start: string;
  manual_finish: string;
  item_date: string;
  item_time: string;
}

/** A null status reads as completed or not started, after the completion mark. */
export function effectiveTaskStatus(item: Pick<ProjectItem, "task_status" | "is_completed">): TaskStatus {
  return item.task_status ?? (item.is_completed ? "completed" : "not_started");
}

export function editDraftsOf(item: ProjectItem): ItemEditDrafts {
  return {
    title: item.title,
    notes: item.notes ?? "",
    estimated_hours: exactHoursInput(item.estimated_hours),
    actual_hours: exactHoursInput(item.actual_hours),
    task_status: effectiveTaskStatus(item),
    predecessor_id: item.predecessor_id === null ? "" : String(item.predecessor_id),
    manual_start: item.manual_start ?? "",
    manual_finish: item.manual_finish ?? "",
    item_date: item.item_date ?? "",
    item_time: item.item_time ? item.item_time.slice(0, 5) : "",
  };
}

/** The update a row's edit form sends. */
export function editItemBody(item: ProjectItem, drafts: ItemEditDrafts): ProjectItemChanges {
  const isTask = item.category === "project_tasks";
  const isTimeline = item.category === "timeline";
  const manualStart = orNull(drafts.manual_start);
  const manualFinish = orNull(drafts.manual_finish);
  const predecessor = Number.parseInt(drafts.predecessor_id, 10);
  return {
    title: drafts.title.trim(),
    notes: orNull(drafts.notes),
    estimated_hours: isTask ? parseHoursInput(drafts.estimated_hours) : null,
    actual_hours: isTask ? parseHoursInput(drafts.actual_hours) : null,
    task_status: drafts.task_status,
    predecessor_id: Number.isInteger(predecessor) ? predecessor : null,
    manual_start: manualStart,
    manual_finish: manualFinish,
    scheduling_mode: manualStart || manualFinish ? "manual" : "automatic",
    item_date: isTimeline ? orNull(drafts.item_date) : item.item_date,
    item_time: isTimeline ? orNull(drafts.item_time) : item.item_time,
  };
}

/** What an undone deletion sends: the item again as a new record, without schedule, status or calendar link. */
export function undoDeleteBody(item: ProjectItem): NewProjectItem {
  return {
    business_id: item.business_id,
    project_id: item.project_id,
    project_name: item.project_name,
    category: item.category,
    title: item.title,
    notes: item.notes,
    estimated_hours: readHours(item.estimated_hours),
    actual_hours: readHours(item.actual_hours),
    is_completed: item.is_completed,
    item_date: item.item_date,
    item_time: item.item_time,
  };
}
