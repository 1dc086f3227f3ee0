import { useState, type FormEvent } from "react";
import {
  dangerButtonClass,
  ErrorNotice,
  Field,
  formInputClass,
  Notice,
  outlinedButtonClass,
  BusyButton,
} from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { useResourceWrite } from "@/records/resourceWrite";
import { type ClassCode } from "@/records/timekeeping";
import { classCodeWrites } from "@/records/timekeeping/classCodeWrites";
import { settingsPrimaryButtonClass } from "../components/settingsStyles";

interface ClassCodeFormProps {
  business: { id: number };
  /** The code to edit or delete; without one the form adds a code to `business`. */
  code?: ClassCode;
}

/** Adds a class code to a business, or edits or deletes one. */
export function ClassCodeForm({ business, code }: ClassCodeFormProps) {
  const [codeText, setCodeText] = useState(code?.code ?? "");
  const [description, setDescription] = useState(code?.description ?? "");
  const [confirming, setConfirming] = useState(false);
  const [added, setAdded] = useState(false);
  const save = useResourceWrite(classCodeWrites.save, {
    onSuccess: () => {
      if (code) return;
      setCodeText("");
      setDescription("");
      setAdded(true);
    },
  });
  const remove = useResourceWrite(classCodeWrites.remove);
  const busy = save.isPending || remove.isPending;
  const blank = isBlankText(codeText) || isBlankText(description);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (busy || blank) return;
    setAdded(false);
    remove.clearError();
    void save.run({
      businessId: code?.business_id ?? business.id,
      body: { code: codeText.trim(), description: description.trim() },
      classCodeId: code?.id,
    });
  };
  const failure = save.error ?? remove.error;
  const label = code ? `Edit class code ${code.code}` : "Add class code";

  return (
    <form aria-label={label} onSubmit={submit} className="space-y-3">
      <div className="grid gap-3 sm:grid-cols-[minmax(0,1fr)_minmax(0,2fr)]">
        <Field label="Code">
          <input
            className={formInputClass}
            value={codeText}
            maxLength={64}
            required
            onChange={(event) => setCodeText(event.target.value)}
          />
        </Field>
        <Field label="Description">
          <input
            className={formInputClass}
            value={description}
            maxLength={500}
            required
            onChange={(event) => setDescription(event.target.value)}
          />
        </Field>
      </div>
      <div className="flex flex-wrap gap-2">
        <BusyButton
          busy={save.isPending}
          busyLabel={code ? "Saving…" : "Adding…"}
          disabled={busy || blank}
          className={settingsPrimaryButtonClass}
        >
          {code ? "Save class code" : "Add class code"}
        </BusyButton>
        {code ? (
          <button type="button" disabled={busy} onClick={() => setConfirming(true)} className={outlinedButtonClass}>
            Delete class code
          </button>
        ) : null}
      </div>
      {code && confirming ? (
        <div className="space-y-2 rounded-lg border border-red-200 p-3">
          <p className="text-sm text-ink">Delete {code.code}? Recorded shifts and their history will be preserved.</p>
          <div className="flex gap-2">
            <button
              type="button"
              disabled={remove.isPending}
              onClick={() => {
                save.clearError();
                void remove.run(code.id);
              }}
              className={dangerButtonClass}
            >
              Confirm deletion
            </button>
            <button type="button" onClick={() => setConfirming(false)} className={outlinedButtonClass}>
              Cancel
            </button>
          </div>
        </div>
      ) : null}
      {added ? <Notice>Class code added.</Notice> : null}
      {failure ? <ErrorNotice>{failure}</ErrorNotice> : null}
    </form>
  );
}
