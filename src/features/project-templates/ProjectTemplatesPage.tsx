import { useMemo, useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { copyText, SelectionToolbar } from "@/components/copyForAi";
import { PageFrame } from "@/components/PageFrame";
import { useBusinesses } from "@/records/businesses";
import { templateLibraryQueryOptions, type ProjectTemplateTask } from "@/records/projectTemplates";
import { TemplateEditor } from "./components/TemplateEditor";
import { CreateTemplateForm, TemplateLibrary } from "./components/TemplateLibrary";
import { AddTaskForm, CreateProjectBar, TemplateSectionBlock } from "./components/TemplateTasks";
import { PagedTemplateTasks } from "./components/PagedTemplateTasks";
import { TemplateTaskRow } from "./components/TemplateTaskRow";
import { useTemplateActions } from "./hooks/useTemplateActions";
import { readStoredWorkspace, resolveTemplateScope, storeWorkspace, type TemplateScope } from "./lib/templateWorkspace";
import {
  aiText,
  allTasks,
  checklistText,
  copySelectedText,
  copySet,
  currentTemplate,
  selectedTasks,
  shownSections,
  visibleTemplates,
} from "./lib/templateView";

/** The library of project templates per business, with their tasks and the projects made from them. */
export function ProjectTemplatesPage() {
  const [storedWorkspace, setStoredWorkspace] = useState(readStoredWorkspace);
  const [archived, setArchived] = useState(false);
  const [selectedId, setSelectedId] = useState<number | null>(null);
  const [editingTaskId, setEditingTaskId] = useState<number | null>(null);
  const [selectionMode, setSelectionMode] = useState(false);
  const [selectedIds, setSelectedIds] = useState<ReadonlySet<number>>(new Set());

  const businessesQuery = useBusinesses();
  const businessList = businessesQuery.data;
  const scope = resolveTemplateScope(storedWorkspace, businessList?.primary_business_id);
  const templatesQuery = useQuery({ ...templateLibraryQueryOptions(scope, archived), enabled: businessesQuery.isSuccess });

  const businesses = useMemo(
    () => new Map((businessList?.businesses ?? []).map((business) => [business.id, business])),
    [businessList],
  );
  const visible = useMemo(() => visibleTemplates(templatesQuery.data ?? [], archived), [templatesQuery.data, archived]);
  const template = currentTemplate(visible, selectedId);
  const tasks = useMemo(() => allTasks(template), [template]);
  const selected = useMemo(() => selectedTasks(tasks, selectedIds), [tasks, selectedIds]);
  const toCopy = copySet(tasks, selected);

  const actions = useTemplateActions({
    scope,
    template,
    onTemplateChosen: (id) => setSelectedId(id),
    onTaskSaved: () => setEditingTaskId(null),
    onRestored: (id) => {
      setArchived(false);
      setSelectedId(id);
    },
  });

  const chooseTemplate = (id: number | null) => {
    setSelectedId(id);
    setSelectedIds(new Set());
    setEditingTaskId(null);
    actions.forgetTemplateErrors();
  };

  const chooseWorkspace = (value: string) => {
    const next: TemplateScope = value === "all" ? "all" : Number(value);
    setStoredWorkspace(next);
    storeWorkspace(next);
    chooseTemplate(null);
  };

  const toggleTask = (task: ProjectTemplateTask, on: boolean) =>
    setSelectedIds((current) => {
      const next = new Set(current);
      if (on) next.add(task.id);
      else next.delete(task.id);
      return next;
    });

  const readOnly = template === null || template.archived_at !== null || template.is_system;
  const canCreate = typeof scope === "number" && !archived;

  return (
    <PageFrame
      title="Project Templates"
      actions={
        <>
          <select aria-label="Workspace" value={String(scope)} onChange={(event) => chooseWorkspace(event.target.value)}>
            <option value="all">All Businesses</option>
            {(businessList?.businesses ?? []).map((business) => (
              <option key={business.id} value={String(business.id)}>
                {business.name}
              </option>
            ))}
          </select>
          <label data-header-control="" className="flex items-center gap-2">
            <input type="checkbox" checked={archived} onChange={(event) => setArchived(event.target.checked)} />
            Archived
          </label>
          <SelectionToolbar
            enabled={selectionMode}
            selectedCount={selected.length}
            totalCount={tasks.length}
            onToggleEnabled={() => {
              setSelectionMode((on) => !on);
              setSelectedIds(new Set());
            }}
            onSelectAll={() => setSelectedIds(new Set(tasks.map((task) => task.id)))}
            onClear={() => setSelectedIds(new Set())}
            copyActions={[
              {
                label: "Copy Selected",
                disabled: selected.length === 0,
                onCopy: () => void copyText(copySelectedText(template?.name ?? "", selected)),
              },
              { label: "Copy Checklist", disabled: toCopy.length === 0, onCopy: () => void copyText(checklistText(toCopy)) },
              {
                label: "Copy for AI",
                disabled: toCopy.length === 0,
                onCopy: () => void copyText(aiText(template?.name ?? "", toCopy)),
              },
            ]}
          />
        </>
      }
    >
      <div className="grid gap-6 xl:grid-cols-[360px_minmax(0,1fr)]">
        <div className="space-y-6">
          {canCreate ? (
            <CreateTemplateForm
              draft={actions.templateDraft}
              onChange={actions.setTemplateDraft}
              onSubmit={actions.createTemplate}
              pending={actions.isPending("create")}
              error={actions.errorOf("create")}
            />
          ) : (
            <p className="rounded-xl border border-dashed border-ink/20 p-4 text-sm text-graphite">
              {archived
                ? "Archived templates are read-only until restored."
                : "Select a business to create templates. All Businesses can review the library."}
            </p>
          )}
          <TemplateLibrary
            templates={visible}
            loading={templatesQuery.isLoading}
            archived={archived}
            currentId={template?.id ?? null}
            businesses={businesses}
            onChoose={chooseTemplate}
          />
        </div>
        {template === null ? (
          <p className="rounded-xl border border-dashed border-ink/20 p-6 text-sm text-graphite">Select or create a template.</p>
        ) : (
          <section aria-label="Template" className="space-y-6 rounded-xl border border-ink/10 bg-surface p-4">
            <TemplateEditor
              key={template.id}
              template={template}
              business={businesses.get(template.business_id)}
              isPending={actions.isPending}
              errorOf={actions.errorOf}
              onSave={actions.saveTemplate}
              onDuplicate={actions.duplicateTemplate}
              onArchive={actions.archiveTemplate}
              onRestore={actions.restoreTemplate}
              onDelete={actions.deleteTemplate}
            />
            {template.archived_at === null && (
              <CreateProjectBar
                name={actions.projectName}
                onChange={actions.setProjectName}
                onSubmit={actions.createProject}
                pending={actions.isPending("createProject")}
                error={actions.errorOf("createProject")}
              />
            )}
            {!readOnly && (
              <AddTaskForm
                draft={actions.taskDraft}
                onChange={actions.setTaskDraft}
                onSubmit={actions.addTask}
                pending={actions.isPending("addTask")}
                error={actions.errorOf("addTask")}
              />
            )}
            {shownSections(template).map((section) => (
              // Keyed by template too, so another template opens on its first page.
              <TemplateSectionBlock key={`${template.id}:${section.category}`} section={section}>
                <PagedTemplateTasks
                  tasks={section.tasks}
                  editingId={editingTaskId}
                  renderTask={(task) => (
                    <TemplateTaskRow
                      key={task.id}
                      task={task}
                      selectionMode={selectionMode}
                      isSelected={selectedIds.has(task.id)}
                      isEditing={editingTaskId === task.id}
                      isSaving={actions.isPending("updateTask")}
                      onSelect={(on) => toggleTask(task, on)}
                      onEdit={() => setEditingTaskId(task.id)}
                      onCancelEdit={() => setEditingTaskId(null)}
                      onSave={(body) => actions.saveTask(task, body)}
                      onDelete={() => actions.deleteTask(task)}
                      isReadOnly={readOnly}
                      error={actions.errorOf(`task:${task.id}`)}
                    />
                  )}
                />
              </TemplateSectionBlock>
            ))}
          </section>
        )}
      </div>
    </PageFrame>
  );
}
