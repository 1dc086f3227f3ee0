import type { ReactNode } from "react";
import { ShowMore, usePagedCount } from "@/components/ShowMore";
import type { ProjectTemplateTask } from "@/records/projectTemplates";

interface PagedTemplateTasksProps {
  tasks: readonly ProjectTemplateTask[];
  /** The task whose edit form is open: drawn wherever it lies, so an edit in progress is never dropped. */
  editingId: number | null;
  renderTask: (task: ProjectTemplateTask) => ReactNode;
}

/**
 * A section's task rows a page at a time: a template saved from a project copies all its tasks, hundreds of them.
 * Paging rather than windowing keeps every drawn row, and with it any open edit form, in the page.
 */
export function PagedTemplateTasks({ tasks, editingId, renderTask }: PagedTemplateTasksProps) {
  const { shown, more } = usePagedCount(tasks.length);
  const drawn = tasks.filter((task, index) => index < shown || task.id === editingId);
  return (
    <>
      <ul className="space-y-2">{drawn.map(renderTask)}</ul>
      <ShowMore shown={shown} total={tasks.length} onMore={more} />
    </>
  );
}
