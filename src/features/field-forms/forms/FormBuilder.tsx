import { useEffect, useState } from "react";
import { useConfirmation } from "@/components/ConfirmDialog";
import { UnsavedWorkGuard } from "@/components/UnsavedWork";
import { ErrorNotice, formInputClass, formSelectClass, primaryButtonClass, secondaryButtonClass } from "@/components/form";
import type { ResourceWrite } from "@/records/resourceWrite";
import type { FormField, FormFieldType, FormTemplate } from "../api/fieldFormsApi";
import type { FormSave } from "../lib/formDraft";
import {
  ANSWER_TYPES,
  MAX_FORM_FIELDS,
  TEXT_LIMIT,
  canSaveForm,
  draftOf,
  effectiveDays,
  endOfDayDraft,
  formSave,
  isDirty,
  moveField,
  newField,
  splitChoices,
  type FormDraft,
} from "../lib/formDraft";
import { RequiredDays } from "./RequiredDays";

export const DISCARD_FORM_QUESTION = "Discard changes to this form?";
const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";
const smallButton = "rounded-lg border border-ink/15 px-3 py-1 text-sm font-semibold text-ink hover:bg-ink/5" + DISABLED;

export interface FormBuilderProps {
  businessId: number;
  /** The form being edited; none for a new one. */
  template: FormTemplate | null;
  companyWorkDays: readonly number[];
  /** The save of the dialogs, which stay open while it runs and close the builder once it went through. */
  saveForm: ResourceWrite<{ businessId: number; save: FormSave }, void>;
  /** Called on cancel. */
  done: () => void;
  onDirtyChange: (dirty: boolean) => void;
}

/** Edits one report form: its days, name and fields. */
export function FormBuilder({ businessId, template, companyWorkDays, saveForm, done, onDirtyChange }: FormBuilderProps) {
  const [start] = useState(() => draftOf(template));
  const [draft, setDraft] = useState<FormDraft>(start);
  const saving = saveForm.isPending;
  const { confirm, confirmation } = useConfirmation();
  const dirty = isDirty(draft, start);
  const days = effectiveDays(draft.required_days, companyWorkDays);

  useEffect(() => onDirtyChange(dirty), [dirty, onDirtyChange]);

  const setFields = (fields: FormField[]) => setDraft((current) => ({ ...current, fields }));
  const changeField = (index: number, change: Partial<FormField>) =>
    setDraft((current) => ({
      ...current,
      fields: current.fields.map((field, at) => (at === index ? { ...field, ...change } : field)),
    }));

  function save() {
    if (canSaveForm(draft, days, saving)) void saveForm.run({ businessId, save: formSave(draft, template) });
  }

  async function cancel() {
    if (dirty && !(await confirm(DISCARD_FORM_QUESTION, { title: "Discard Changes", confirmLabel: "Discard" }))) return;
    done();
  }

  return (
    <div className="space-y-5">
      <UnsavedWorkGuard dirty={dirty || saving} />
      <p className="text-sm text-graphite">
        Every field on a report is required. Field changes apply to future assignments; reports already assigned keep their
        original fields.
      </p>
      {template === null ? (
        <div className="flex flex-wrap gap-2">
          <button
            type="button"
            className={secondaryButtonClass + DISABLED}
            disabled={saving}
            onClick={() => setDraft(endOfDayDraft())}
          >
            Start With End-Of-Day Report
          </button>
          <button
            type="button"
            className={secondaryButtonClass + DISABLED}
            disabled={saving}
            onClick={() => setDraft(draftOf(null))}
          >
            Start Blank
          </button>
        </div>
      ) : null}
      <RequiredDays
        days={days}
        disabled={saving}
        onChange={(required_days) => setDraft((current) => ({ ...current, required_days }))}
      >
        <p className="text-sm text-graphite">Forms repeat on these days. The default follows your company’s workdays.</p>
        {draft.required_days !== null ? (
          <button
            type="button"
            className={smallButton}
            onClick={() => setDraft((current) => ({ ...current, required_days: null }))}
          >
            Use Company Work Days
          </button>
        ) : null}
      </RequiredDays>
      <label className="block space-y-1 text-sm font-medium text-ink">
        <span className="block">Form name</span>
        <input
          className={formInputClass}
          value={draft.title}
          maxLength={TEXT_LIMIT}
          disabled={saving}
          onChange={(event) => {
            const title = event.target.value;
            setDraft((current) => ({ ...current, title }));
          }}
        />
      </label>
      <ol className="space-y-4">
        {draft.fields.map((field, index) => (
          <FieldEditor
            key={field.id}
            field={field}
            position={index + 1}
            count={draft.fields.length}
            disabled={saving}
            onChange={(change) => changeField(index, change)}
            onMove={(offset) => setFields(moveField(draft.fields, index, offset))}
            onRemove={() => setFields(draft.fields.filter((_, at) => at !== index))}
          />
        ))}
      </ol>
      <button
        type="button"
        className={secondaryButtonClass + DISABLED}
        disabled={saving || draft.fields.length >= MAX_FORM_FIELDS}
        onClick={() => setFields([...draft.fields, newField()])}
      >
        Add Field
      </button>
      <p className="text-sm text-graphite">Every report requires at least one photo. Photos stay with the project.</p>
      {saveForm.error ? <ErrorNotice>{saveForm.error}</ErrorNotice> : null}
      <div className="flex flex-wrap justify-end gap-2">
        <button type="button" className={secondaryButtonClass + DISABLED} disabled={saving} onClick={() => void cancel()}>
          Cancel
        </button>
        <button
          type="button"
          className={primaryButtonClass + DISABLED}
          disabled={!canSaveForm(draft, days, saving)}
          onClick={save}
        >
          {saving ? "Saving…" : "Save Form"}
        </button>
      </div>
      {confirmation}
    </div>
  );
}

interface FieldEditorProps {
  field: FormField;
  position: number;
  count: number;
  disabled: boolean;
  onChange: (change: Partial<FormField>) => void;
  onMove: (offset: -1 | 1) => void;
  onRemove: () => void;
}

function FieldEditor({ field, position, count, disabled, onChange, onMove, onRemove }: FieldEditorProps) {
  return (
    <li className="space-y-2 rounded-lg border border-ink/10 p-3">
      <fieldset disabled={disabled} className="space-y-2">
        <input
          aria-label={`Field ${position} label`}
          className={formInputClass}
          value={field.label}
          maxLength={TEXT_LIMIT}
          onChange={(event) => onChange({ label: event.target.value })}
        />
        <label className="block space-y-1 text-sm font-medium text-ink">
          <span className="block">Answer type</span>
          <select
            className={formSelectClass}
            value={field.type}
            onChange={(event) => onChange({ type: event.target.value as FormFieldType })}
          >
            {ANSWER_TYPES.map(([type, label]) => (
              <option key={type} value={type}>
                {label}
              </option>
            ))}
          </select>
        </label>
        {field.type === "select" ? (
          <label className="block space-y-1 text-sm font-medium text-ink">
            <span className="block">Choices (one per line)</span>
            <textarea
              className={formInputClass}
              rows={4}
              value={field.options.join("\n")}
              onChange={(event) => onChange({ options: splitChoices(event.target.value) })}
            />
          </label>
        ) : null}
        <div className="flex flex-wrap gap-2">
          <button type="button" className={smallButton} disabled={position === 1} onClick={() => onMove(-1)}>
            Move Up
          </button>
          <button type="button" className={smallButton} disabled={position === count} onClick={() => onMove(1)}>
            Move Down
          </button>
          <button type="button" className={smallButton} onClick={onRemove}>
            Remove Field
          </button>
        </div>
      </fieldset>
    </li>
  );
}
