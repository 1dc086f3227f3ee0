import type { UseQueryResult } from "@tanstack/react-query";
import { titleCase } from "@/components/UnsavedWork";
import { ErrorNotice, dangerButtonClass, primaryButtonClass, secondaryButtonClass } from "@/components/form";
import type { FormTemplate } from "../api/fieldFormsApi";

const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";

interface FormLibraryProps {
  templates: UseQueryResult<FormTemplate[]>;
  deleting: boolean;
  deleteError: string;
  onCreate: () => void;
  onEdit: (template: FormTemplate) => void;
  onDelete: (template: FormTemplate) => void;
}

/** The business's report forms, each with "Edit" and "Delete". */
export function FormLibrary({ templates, deleting, deleteError, onCreate, onEdit, onDelete }: FormLibraryProps) {
  return (
    <div className="space-y-4">
      <button type="button" className={primaryButtonClass} onClick={onCreate}>
        Create Form
      </button>
      {templates.isPending ? <p className="text-sm text-graphite">Loading forms…</p> : null}
      {templates.isError ? <ErrorNotice>Unable to load forms.</ErrorNotice> : null}
      {templates.data ? (
        <ul aria-label="Forms" className="divide-y divide-ink/10">
          {templates.data.map((template) => (
            <li key={template.id} className="flex flex-wrap items-center justify-between gap-2 py-3">
              <span className="font-medium text-ink">{titleCase(template.title)}</span>
              <span className="flex gap-2">
                <button
                  type="button"
                  className={secondaryButtonClass + DISABLED}
                  disabled={deleting}
                  onClick={() => onEdit(template)}
                >
                  Edit
                </button>
                <button
                  type="button"
                  className={dangerButtonClass + DISABLED}
                  disabled={deleting}
                  onClick={() => onDelete(template)}
                >
                  Delete
                </button>
              </span>
            </li>
          ))}
        </ul>
      ) : null}
      {deleteError ? <ErrorNotice>{deleteError}</ErrorNotice> : null}
    </div>
  );
}
