import { FilePlus, Layers, Plus } from "lucide-react";
import { ErrorNotice, formInputClass, formSelectClass, primaryButtonClass, BusyButton, BusySpinner } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import type { ProjectTemplateSection } from "@/records/projectTemplates";
import type { NewTaskDraft } from "../lib/templateBodies";
import { TaskFieldInputs } from "./TaskFieldInputs";

export function CreateProjectBar({
  name,
  onChange,
  onSubmit,
  pending,
  error,
}: {
  name: string;
  onChange: (name: string) => void;
  onSubmit: () => void;
  pending: boolean;
  error: string | null;
}) {
  const disabled = pending || isBlankText(name);
  return (
    <form
      aria-label="Create Project"
      className="space-y-2"
      onSubmit={(event) => {
        event.preventDefault();
        if (!disabled) onSubmit();
      }}
    >
      <div className="flex flex-wrap gap-2">
        <input
          aria-label="New project name"
          placeholder="New project name"
          maxLength={255}
          value={name}
          onChange={(event) => onChange(event.target.value)}
          className={`${formInputClass} min-w-0 flex-1`}
        />
        <BusyButton
          busy={pending}
          busyLabel="Creating…"
          disabled={disabled}
          className={`${primaryButtonClass} disabled:opacity-50`}
        >
          <FilePlus aria-hidden="true" className="h-4 w-4" />
          Create Project
        </BusyButton>
      </div>
      {error && <ErrorNotice>{error}</ErrorNotice>}
    </form>
  );
}

const CATEGORY_CHOICES = [
  ["materials", "Materials"],
  ["equipment", "Equipment"],
  ["project_tasks", "Project Tasks"],
] as const;

export function AddTaskForm({
  draft,
  onChange,
  onSubmit,
  pending,
  error,
}: {
  draft: NewTaskDraft;
  onChange: (draft: NewTaskDraft) => void;
  onSubmit: () => void;
  pending: boolean;
  error: string | null;
}) {
  const disabled = pending || isBlankText(draft.title);
  const change = (fields: Partial<NewTaskDraft>) => onChange({ ...draft, ...fields });
  return (
    <form
      aria-label="Add template task"
      className="space-y-2"
      onSubmit={(event) => {
        event.preventDefault();
        if (!disabled) onSubmit();
      }}
    >
      <div className="grid gap-2 md:grid-cols-[9rem_minmax(0,2fr)_minmax(0,2fr)_7rem_auto_auto] md:items-center">
        <select
          aria-label="Category"
          value={draft.category}
          onChange={(event) => change({ category: event.target.value })}
          className={formSelectClass}
        >
          {CATEGORY_CHOICES.map(([value, label]) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </select>
        <TaskFieldInputs
          draft={draft}
          onChange={change}
          titleLabel="Task, material, or equipment"
          titlePlaceholder="Task, material, or equipment"
        />
        <BusyButton
          busy={pending}
          busyLabel={<BusySpinner />}

          aria-label="Add template task"
          disabled={disabled}
          className={`${primaryButtonClass} justify-center disabled:opacity-50`}
        >
          <Plus aria-hidden="true" className="h-4 w-4" />
        </BusyButton>
      </div>
      {error && <ErrorNotice>{error}</ErrorNotice>}
    </form>
  );
}

/** One section of the editor: heading, count and its rows (or "No template items"). */
export function TemplateSectionBlock({ section, children }: { section: ProjectTemplateSection; children: React.ReactNode }) {
  return (
    <section aria-label={section.title} className="space-y-2">
      <h3 className="flex items-center gap-2 text-base font-semibold text-ink">
        <Layers aria-hidden="true" className="h-4 w-4 text-graphite" />
        {section.title}
        <span className="text-sm font-normal text-graphite">{section.tasks.length}</span>
      </h3>
      {section.tasks.length === 0 ? <p className="text-sm text-graphite">No template items</p> : children}
    </section>
  );
}
