/** The settings card of the personal workspace, with its edit dialog. */
import { useState, type FormEvent } from "react";
import { Pencil } from "lucide-react";
import { Dialog } from "@/components/Dialog";
import { ColorPicker } from "@/components/ColorPicker";
import { isBlankText } from "@/lib/blankText";
import { PERSONAL_WORKSPACE_NAME_MAX, usePersonalWorkspace, type PersonalWorkspace } from "@/records/personalWorkspace";
import { personalWorkspaceWrites } from "@/records/personalWorkspaceWrites";
import { useResourceWrite } from "@/records/resourceWrite";

const LOAD_FAILED_TEXT = "Personal settings could not load. Refresh and try again.";
const LOAD_FAILED_IN_DIALOG_TEXT = "Personal settings could not load. Close and try again.";

export function PersonalWorkspaceCard() {
  const { workspace, isFetching, isError } = usePersonalWorkspace();
  const [editing, setEditing] = useState(false);

  return (
    <section className="rounded-xl border border-ink/10 bg-surface p-4 shadow-sm">
      <div className="flex items-center gap-3">
        <span aria-hidden="true" className="size-10 shrink-0 rounded-lg" style={{ backgroundColor: workspace.color }} />
        <div className="min-w-0 flex-1">
          <h3 className="truncate text-base font-semibold text-ink">{workspace.name}</h3>
          <p className="text-sm text-graphite">Personal Workspace · Visible Only to You</p>
        </div>
        <button
          type="button"
          aria-label="Edit Personal Workspace"
          disabled={isFetching || isError}
          onClick={() => setEditing(true)}
          className="inline-flex min-h-10 items-center gap-2 rounded-lg border border-ink/20 px-3 text-sm font-semibold text-ink hover:bg-ink/5 disabled:cursor-not-allowed disabled:bg-disabled disabled:text-disabled-foreground"
        >
          <Pencil aria-hidden="true" className="size-4" />
          Edit
        </button>
      </div>
      {isError && (
        <p role="alert" className="mt-3 text-sm text-danger">
          {LOAD_FAILED_TEXT}
        </p>
      )}
      {editing && <PersonalWorkspaceDialog onClose={() => setEditing(false)} />}
    </section>
  );
}

export function PersonalWorkspaceDialog({ onClose }: { onClose: () => void }) {
  const { workspace, queryKey, isError: loadFailed, isFetching } = usePersonalWorkspace();
  const [values, setValues] = useState<PersonalWorkspace>(() => ({ ...workspace }));

  const save = useResourceWrite(personalWorkspaceWrites.save);

  const saving = save.isPending;
  const trimmedName = values.name.trim();
  const canSave = !loadFailed && !isFetching && !saving && !isBlankText(trimmedName);

  function submit(event: FormEvent) {
    event.preventDefault();
    if (!canSave) return;
    void saveAndClose({ ...values, name: trimmedName });
  }

  // The dialog closes once the lists that show the workspace were read again.
  async function saveAndClose(next: PersonalWorkspace) {
    if ((await save.run({ values: next, queryKey })).ok) onClose();
  }

  let alertText: string | null = null;
  if (save.error) alertText = save.error;
  else if (loadFailed) alertText = LOAD_FAILED_IN_DIALOG_TEXT;

  return (
    <Dialog title="Personal Workspace" busy={saving} onClose={() => (saving ? undefined : onClose())}>
      <form onSubmit={submit} className="grid gap-4 p-5">
        <p className="text-sm text-graphite">
          Visible only to you. This name and color are shared across your Personal workspace.
        </p>
        <label className="block">
          <span className="mb-1 block text-sm font-semibold text-ink">Workspace Name</span>
          <input
            type="text"
            required
            maxLength={PERSONAL_WORKSPACE_NAME_MAX}
            value={values.name}
            onChange={(event) => setValues((current) => ({ ...current, name: event.target.value }))}
            className="block min-h-11 w-full rounded-lg border border-ink/10 bg-linen px-3 text-ink focus:ring-4 focus:ring-icon-accent/10 focus:outline-none"
          />
        </label>
        <ColorPicker
          label="Workspace Color"
          value={values.color}
          onChange={(color) => setValues((current) => ({ ...current, color }))}
          description="Used to identify your Personal workspace throughout VELMORA. Click the color to choose another."
        />
        {alertText && (
          <p role="alert" className="text-sm text-danger">
            {alertText}
          </p>
        )}
        <div className="flex justify-end gap-3">
          <button
            type="button"
            disabled={saving}
            onClick={onClose}
            className="inline-flex min-h-11 items-center rounded-lg border border-ink/15 px-4 text-sm font-semibold text-ink disabled:cursor-not-allowed disabled:text-disabled-foreground"
          >
            Cancel
          </button>
          <button
            type="submit"
            disabled={!canSave}
            className="inline-flex min-h-11 items-center rounded-lg bg-pine px-4 text-sm font-semibold text-white disabled:cursor-not-allowed disabled:bg-disabled disabled:text-disabled-foreground"
          >
            {saving ? "Saving…" : "Save"}
          </button>
        </div>
      </form>
    </Dialog>
  );
}
