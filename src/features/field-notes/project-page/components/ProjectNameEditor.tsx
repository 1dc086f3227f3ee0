import { useEffect, useState, type FormEvent } from "react";
import { Check, Pencil, X } from "lucide-react";
import type { Project } from "@/records/projects";
import type { WriteOutcome } from "@/records/resourceWrite";
import { MAX_PROJECT_NAME_LENGTH } from "../lib/projectLifecycle";
import { formInputClass, BusyButton, BusySpinner } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { FormAlert } from "@/features/field-notes/components/FormAlert";

export interface ProjectNameEditorProps {
  project: Project | undefined;
  /** The name of a group without a project, which cannot be edited. */
  fallbackName: string;
  isSaving: boolean;
  /** Answers whether the name was saved; when it was not, the typed name stays with the failure's text. */
  onSave: (project: Project, name: string) => Promise<WriteOutcome<unknown>>;
}

const iconButtonClass =
  "inline-flex h-9 w-9 shrink-0 items-center justify-center rounded-lg text-graphite transition hover:bg-linen disabled:cursor-not-allowed disabled:opacity-50";

export function ProjectNameEditor({ project, fallbackName, isSaving, onSave }: ProjectNameEditorProps) {
  const shownName = project?.name ?? fallbackName;
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState(shownName);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => setText(shownName), [shownName]);

  async function submit(event: FormEvent) {
    event.preventDefault();
    const name = text.trim();
    if (isBlankText(name) || !project || isSaving) return;
    setError(null);
    const outcome = await onSave(project, name);
    if (outcome.ok) setEditing(false);
    else setError(outcome.error);
  }

  if (!editing) {
    return (
      <div className="flex min-w-0 items-center gap-2">
        <h2 className="min-w-0 truncate text-xl font-semibold text-ink">{shownName}</h2>
        {project && (
          <button type="button" aria-label="Edit project name" className={iconButtonClass} onClick={() => setEditing(true)}>
            <Pencil aria-hidden="true" className="h-4 w-4" />
          </button>
        )}
      </div>
    );
  }
  return (
    <form onSubmit={submit} className="flex min-w-0 flex-1 flex-col gap-2">
      <div className="flex items-center gap-2">
        <input
          aria-label="Project name"
          className={formInputClass}
          value={text}
          maxLength={MAX_PROJECT_NAME_LENGTH}
          autoFocus
          onChange={(event) => setText(event.target.value)}
        />
        <BusyButton
          busy={isSaving}
          busyLabel={<BusySpinner />}

          aria-label="Save project name"
          disabled={isBlankText(text) || isSaving || !project}
          className={iconButtonClass}
        >
          <Check aria-hidden="true" className="h-4 w-4" />
        </BusyButton>
        <button
          type="button"
          aria-label="Cancel project name edit"
          className={iconButtonClass}
          onClick={() => {
            setEditing(false);
            setError(null);
            setText(shownName);
          }}
        >
          <X aria-hidden="true" className="h-4 w-4" />
        </button>
      </div>
      <FormAlert message={error} />
    </form>
  );
}
