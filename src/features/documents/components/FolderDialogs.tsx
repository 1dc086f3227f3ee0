// The dialogs that keep the folders: add or rename, delete (keeping or
// destroying the documents), and the owner's access list. They share the
// page's saving flag and dialog error; none closes while it saves.
import { useState, type FormEvent } from "react";
import { useQuery } from "@tanstack/react-query";
import { Dialog } from "@/components/Dialog";
import {
  dangerButtonClass,
  Field,
  formButtonClass,
  formInputClass,
  primaryButtonClass,
  secondaryButtonClass,
} from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { listWorkspaceUsers } from "@/records/workspaceUsers";
import { documentKeys, type DocumentFolder } from "../api/documentsApi";
import { FolderPeopleChoices } from "./FolderPeopleChoices";

interface SharedDialogProps {
  saving: boolean;
  error: string;
  onClose: () => void;
}

function DialogError({ error }: { error: string }) {
  return error ? (
    <p role="alert" className="text-sm text-red-700">
      {error}
    </p>
  ) : null;
}

export function FolderDialog({
  folder,
  saving,
  error,
  onClose,
  onSave,
}: SharedDialogProps & { folder: DocumentFolder | null; onSave: (name: string) => void }) {
  const [name, setName] = useState(folder?.name ?? "");
  const title = folder ? "Rename Folder" : "Add Folder";
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!saving && !isBlankText(name)) onSave(name.trim());
  };
  return (
    <Dialog title={title} busy={saving} onClose={() => !saving && onClose()}>
      <form aria-label={title} className="flex flex-col gap-4" onSubmit={submit}>
        <Field label="Folder Name">
          <input
            className={formInputClass}
            autoFocus
            required
            maxLength={120}
            value={name}
            disabled={saving}
            onChange={(event) => setName(event.target.value)}
          />
        </Field>
        <DialogError error={error} />
        <div className="flex justify-end gap-2">
          <button type="button" className={secondaryButtonClass} onClick={() => !saving && onClose()}>
            Cancel
          </button>
          <button type="submit" className={`${primaryButtonClass} disabled:opacity-60`} disabled={saving || isBlankText(name)}>
            {saving ? "Saving…" : "Save Folder"}
          </button>
        </div>
      </form>
    </Dialog>
  );
}

export function DeleteFolderDialog({
  folder,
  isOwner,
  saving,
  error,
  onClose,
  onDelete,
}: SharedDialogProps & { folder: DocumentFolder; isOwner: boolean; onDelete: (deleteContents: boolean) => void }) {
  const files = folder.document_count === 1 ? "file" : "files";
  return (
    <Dialog title={`Delete ${folder.name}?`} busy={saving} onClose={() => !saving && onClose()}>
      <div className="flex flex-col gap-4">
        <p>
          This folder contains {folder.document_count} {files}. Keep the files in Documents, or permanently delete the folder and
          its files.
        </p>
        <DialogError error={error} />
        <div className="flex flex-wrap justify-end gap-2">
          <button type="button" className={secondaryButtonClass} onClick={() => !saving && onClose()}>
            Cancel
          </button>
          <button
            type="button"
            className={`${formButtonClass}`}
            disabled={saving || (folder.restricted && !isOwner)}
            onClick={() => onDelete(false)}
          >
            Keep Files
          </button>
          <button
            type="button"
            className={`${dangerButtonClass} disabled:opacity-60`}
            disabled={saving}
            onClick={() => onDelete(true)}
          >
            Delete Folder And Files
          </button>
        </div>
      </div>
    </Dialog>
  );
}

export function FolderAccessDialog({
  folder,
  saving,
  error,
  onClose,
  onSave,
}: SharedDialogProps & { folder: DocumentFolder; onSave: (ids: number[] | null) => void }) {
  const [everyone, setEveryone] = useState(folder.allowed_user_ids === null);
  const [chosen, setChosen] = useState<number[]>(folder.allowed_user_ids ?? []);
  const people = useQuery({ queryKey: documentKeys.folderPeople, queryFn: listWorkspaceUsers });
  const listed = (people.data ?? []).filter((user) => !user.is_owner && user.tenant_user_id !== null);
  const toggle = (id: number, on: boolean) => setChosen((ids) => (on ? [...ids, id] : ids.filter((entry) => entry !== id)));
  return (
    <Dialog title={`Access: ${folder.name}`} busy={saving} onClose={() => !saving && onClose()}>
      <div className="flex flex-col gap-4">
        <p>The Owner always has access. Selected people also need Documents access.</p>
        <label className="flex items-center gap-2">
          <input type="checkbox" checked={everyone} disabled={saving} onChange={(event) => setEveryone(event.target.checked)} />
          Everyone with Documents access
        </label>
        <p className="text-sm text-graphite">Uncheck to choose individual employees</p>
        {!everyone && (
          <fieldset className="flex flex-col gap-2">
            <legend className="font-semibold">People</legend>
            {people.isPending && <p role="status">Loading people…</p>}
            {people.isError && (
              <p role="alert" className="text-sm text-red-700">
                Unable to load people.{" "}
                <button type="button" className="font-semibold underline" onClick={() => void people.refetch()}>
                  Retry
                </button>
              </p>
            )}
            <FolderPeopleChoices people={listed} chosenIds={chosen} disabled={saving} onToggle={toggle} />
          </fieldset>
        )}
        <DialogError error={error} />
        <div className="flex justify-end gap-2">
          <button type="button" className={secondaryButtonClass} onClick={() => !saving && onClose()}>
            Cancel
          </button>
          <button
            type="button"
            className={`${primaryButtonClass} disabled:opacity-60`}
            disabled={saving || (!everyone && !people.isSuccess)}
            onClick={() => onSave(everyone ? null : chosen)}
          >
            {saving ? "Saving…" : "Save Access"}
          </button>
        </div>
      </div>
    </Dialog>
  );
}
