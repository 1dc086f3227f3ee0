import { useMemo, type FormEvent } from "react";
import { Dialog } from "@/components/Dialog";
import {
  MAX_PROJECT_NAME_LENGTH,
  canSubmitNewProject,
  effectiveTemplateId,
  withProjectType,
  type NewProjectDraft,
} from "../lib/projectLifecycle";
import { formInputClass, primaryButtonClass, secondaryButtonClass, BusyButton, WindowedSelectField } from "@/components/form";
import type { WindowedSelectSection } from "@/components/WindowedSelect";
import { FormAlert } from "@/features/field-notes/components/FormAlert";

export interface NewProjectDialogProps {
  draft: NewProjectDraft;
  templates: readonly { id: number; name: string }[];
  isSaving: boolean;
  error?: string | null;
  onChange: (draft: NewProjectDraft) => void;
  onClose: () => void;
  onSubmit: (event: FormEvent) => void;
}

function templateSections(templates: NewProjectDialogProps["templates"]): WindowedSelectSection[] {
  return [
    {
      key: "templates",
      label: null,
      options: templates.map((template) => ({ value: String(template.id), label: template.name })),
    },
  ];
}

/** Starts a project blank or as a copy of one of the workspace's templates. */
export function NewProjectDialog({ draft, templates, isSaving, error, onChange, onClose, onSubmit }: NewProjectDialogProps) {
  const templateId = effectiveTemplateId(draft, templates);
  const templatesUsable = templates.length > 0 && draft.project_type !== "contract";
  // The template library grows with the workspace, so the choice draws only the options in view.
  const sections = useMemo(() => templateSections(templates), [templates]);
  return (
    <Dialog title="New Project" busy={isSaving} onClose={onClose}>
      <form onSubmit={onSubmit} className="flex flex-col gap-4">
        <p className="text-sm text-graphite">Start blank or copy an editable project template.</p>
        <input
          aria-label="Project name"
          placeholder="Project name"
          className={formInputClass}
          maxLength={MAX_PROJECT_NAME_LENGTH}
          value={draft.name}
          onChange={(event) => onChange({ ...draft, name: event.target.value })}
        />
        <label className="flex flex-col gap-1 text-sm font-medium text-graphite">
          Project type
          <select
            required
            className={formInputClass}
            value={draft.project_type}
            onChange={(event) => onChange(withProjectType(draft, event.target.value === "contract" ? "contract" : "service"))}
          >
            <option value="service">Service</option>
            <option value="contract">Contract</option>
          </select>
        </label>
        <fieldset className="flex flex-wrap gap-4 text-sm text-ink">
          <label className="flex items-center gap-2">
            <input
              type="radio"
              name="new-project-mode"
              checked={draft.mode === "blank"}
              onChange={() => onChange({ ...draft, mode: "blank" })}
            />
            Blank Project
          </label>
          <label className="flex items-center gap-2">
            <input
              type="radio"
              name="new-project-mode"
              checked={draft.mode === "template"}
              disabled={!templatesUsable}
              onChange={() => onChange({ ...draft, mode: "template", template_id: templateId })}
            />
            Use Template
          </label>
        </fieldset>
        {draft.mode === "template" && (
          <WindowedSelectField
            label="Template"
            value={templateId}
            sections={sections}
            onChange={(value) => onChange({ ...draft, template_id: value })}
          />
        )}
        <FormAlert message={error} />
        <div className="flex justify-end gap-2">
          <button type="button" className={secondaryButtonClass} onClick={onClose}>
            Cancel
          </button>
          <BusyButton
            busy={isSaving}
            busyLabel="Creating…"

            className={`${primaryButtonClass} disabled:cursor-not-allowed disabled:opacity-60`}
            disabled={!canSubmitNewProject(draft, templates, isSaving)}
          >
            Create Project
          </BusyButton>
        </div>
      </form>
    </Dialog>
  );
}
