import { useState, type FormEvent } from "react";
import { Field, SelectField, TextField, formInputClass, formPanelClass, primaryButtonClass } from "@/components/form";
import { useResourceWrite } from "@/records/resourceWrite";
import { timelineWrites } from "../api/timelineWrites";
import { parseNoteObjectId } from "../lib/eventDetails";
import { LISTABLE_OBJECT_TYPES } from "../lib/timelineLabels";

export const NOTE_MAX_LENGTH = 8000;

/** Adds a historical note to one record; the typed note stays when saving fails. */
export function NoteForm() {
  const [objectType, setObjectType] = useState<string>("business");
  const [objectId, setObjectId] = useState("");
  const [note, setNote] = useState("");
  const save = useResourceWrite(timelineWrites.addNote, {
    onSuccess: () => {
      setObjectId("");
      setNote("");
    },
  });

  const canSubmit = note.trim() !== "" && objectId.trim() !== "" && !save.isPending;

  function submit(event: FormEvent) {
    event.preventDefault();
    const trimmed = note.trim();
    const id = parseNoteObjectId(objectId);
    if (save.isPending || trimmed === "" || id === null) return;
    void save.run({ object_type: objectType, object_id: id, note: trimmed });
  }

  return (
    <form aria-label="Add a historical note" onSubmit={submit} className={formPanelClass}>
      <h2 className="text-base font-semibold text-ink">Add a historical note</h2>
      <div className="grid gap-3 sm:grid-cols-2">
        <SelectField
          label="Note related object type"
          value={objectType}
          options={LISTABLE_OBJECT_TYPES}
          onChange={setObjectType}
        />
        <TextField
          label="Note related object ID"
          value={objectId}
          onChange={setObjectId}
          placeholder="Object ID"
          inputMode="numeric"
        />
      </div>
      <Field label="Historical note">
        <textarea
          value={note}
          onChange={(event) => setNote(event.target.value)}
          placeholder="Add context that belongs in the completed record"
          maxLength={NOTE_MAX_LENGTH}
          rows={4}
          className={formInputClass}
        />
      </Field>
      <button
        type="submit"
        disabled={!canSubmit}
        className={`${primaryButtonClass} disabled:cursor-not-allowed disabled:opacity-60`}
      >
        {save.isPending ? "Adding…" : "Add note"}
      </button>
      {save.error && (
        <p role="alert" className="text-sm text-danger">
          {save.error}
        </p>
      )}
    </form>
  );
}
