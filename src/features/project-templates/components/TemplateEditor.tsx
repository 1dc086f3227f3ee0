import { useState, type ReactNode } from "react";
import { Archive, Copy, RotateCcw, Save, Trash2 } from "lucide-react";
import { BusinessBadge } from "@/components/BusinessBadge";
import { dangerButtonClass, ErrorNotice, formButtonClass, formInputClass, BusyButton } from "@/components/form";
import type { Business } from "@/records/businesses";
import type { ProjectTemplate } from "@/records/projectTemplates";
import type { TemplateFields } from "../lib/templateBodies";

export type EditorAction = "save" | "duplicate" | "archive" | "restore" | "delete";

export interface TemplateEditorProps {
  template: ProjectTemplate;
  business: Business | undefined;
  isPending: (action: EditorAction) => boolean;
  errorOf: (action: EditorAction) => string | null;
  onSave: (fields: TemplateFields) => void;
  onDuplicate: () => void;
  onArchive: () => void;
  onRestore: () => void;
  onDelete: () => void;
}

function fieldsOf(template: ProjectTemplate): TemplateFields {
  return {
    name: template.name,
    description: template.description ?? "",
    notes: template.notes ?? "",
    operatingProcedureLinks: template.operating_procedure_links ?? "",
  };
}

const buttonClass = `${formButtonClass} inline-flex items-center gap-2`;

/**
 * The current template's stored values and its actions. The page mounts one
 * per template (keyed by id), so edits not saved are dropped when the current
 * template changes, and kept when a save fails.
 */
export function TemplateEditor(props: TemplateEditorProps) {
  const { template, business, isPending, errorOf } = props;
  const [fields, setFields] = useState(() => fieldsOf(template));
  const archived = template.archived_at !== null;
  const readOnly = archived || template.is_system;
  const change = (next: Partial<TemplateFields>) => setFields((current) => ({ ...current, ...next }));
  const area = (label: string, key: "description" | "notes" | "operatingProcedureLinks") => (
    <textarea
      aria-label={label}
      placeholder={label}
      maxLength={4000}
      rows={3}
      readOnly={readOnly}
      value={fields[key]}
      onChange={(event) => change({ [key]: event.target.value })}
      className={formInputClass}
    />
  );
  const errors = (["save", "duplicate", "archive", "restore", "delete"] as const).map(errorOf).filter(Boolean);

  return (
    <form
      aria-label="Template editor"
      className="space-y-3"
      onSubmit={(event) => {
        event.preventDefault();
        if (!readOnly && !isPending("save")) props.onSave(fields);
      }}
    >
      <BusinessBadge business={business} />
      {template.is_system && (
        <p className="text-sm font-semibold text-graphite">Read-only system starter — duplicate to customize</p>
      )}
      <input
        aria-label="Template name"
        maxLength={255}
        readOnly={readOnly}
        value={fields.name}
        onChange={(event) => change({ name: event.target.value })}
        className={`${formInputClass} text-xl font-semibold`}
      />
      {area("Description", "description")}
      {area("Template notes", "notes")}
      {area("Operating Procedure links (future-ready)", "operatingProcedureLinks")}
      <div className="flex flex-wrap gap-2">
        {archived ? (
          <>
            <EditorButton
              icon={<RotateCcw className="h-4 w-4" />}
              label="Restore"
              pending={isPending("restore")}
              onClick={props.onRestore}
            />
            <EditorButton
              label="Delete"
              danger
              icon={<Trash2 className="h-4 w-4" />}
              pending={isPending("delete")}
              onClick={props.onDelete}
            />
          </>
        ) : (
          <>
            {!template.is_system && (
              <BusyButton busy={isPending("save")} disabled={isPending("save")} className={buttonClass}>
                <Save aria-hidden="true" className="h-4 w-4" />
                Save
              </BusyButton>
            )}
            <EditorButton
              icon={<Copy className="h-4 w-4" />}
              label="Duplicate"
              pending={isPending("duplicate")}
              onClick={props.onDuplicate}
            />
            {!template.is_system && (
              <EditorButton
                icon={<Archive className="h-4 w-4" />}
                label="Archive"
                pending={isPending("archive")}
                onClick={props.onArchive}
              />
            )}
          </>
        )}
      </div>
      {errors.map((message, index) => (
        <ErrorNotice key={index}>{message}</ErrorNotice>
      ))}
    </form>
  );
}

function EditorButton({
  icon,
  label,
  pending,
  onClick,
  danger = false,
}: {
  icon: ReactNode;
  label: string;
  pending: boolean;
  onClick: () => void;
  danger?: boolean;
}) {
  return (
    <button
      type="button"
      disabled={pending}
      onClick={onClick}
      className={`${danger ? dangerButtonClass : buttonClass} inline-flex items-center gap-2`}
    >
      <span aria-hidden="true">{icon}</span>
      {label}
    </button>
  );
}
