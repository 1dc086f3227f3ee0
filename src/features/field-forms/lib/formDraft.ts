/**
 * The form builder's working copy and its rules: the days it repeats on, when
 * it counts as changed, when it may be saved, and what a save sends where.
 */
import { END_OF_DAY_REPORT_TEMPLATE } from "@/components/UnsavedWork";
import { isBlankText } from "@/lib/blankText";
import { randomUuid } from "@/lib/randomUuid";
import type { FormField, FormFieldType, FormTemplate, TemplateBody } from "../api/fieldFormsApi";

export const MAX_FORM_FIELDS = 60;
export const TEXT_LIMIT = 200;

/** The answer types in the order the builder offers them. */
export const ANSWER_TYPES: ReadonlyArray<readonly [FormFieldType, string]> = [
  ["text", "Short text"],
  ["textarea", "Long text"],
  ["number", "Number"],
  ["date", "Date"],
  ["checkbox", "Checkbox"],
  ["select", "Choice"],
];

export interface FormDraft {
  title: string;
  fields: FormField[];
  require_photos: boolean;
  /** Weekdays 0 (Sunday) to 6, or null to follow the business's work days. */
  required_days: number[] | null;
}

export const EMPTY_FORM: FormDraft = { title: "", fields: [], require_photos: true, required_days: null };

/** The working copy a form starts from: the empty form for a new one, else a copy of the template. */
export function draftOf(template: FormTemplate | null): FormDraft {
  if (!template) return structuredClone(EMPTY_FORM);
  const { title, fields, require_photos, required_days } = structuredClone(template);
  return { title, fields, require_photos, required_days };
}

export function endOfDayDraft(): FormDraft {
  const { title, fields, require_photos } = structuredClone(END_OF_DAY_REPORT_TEMPLATE);
  return { title, fields, require_photos, required_days: null };
}

const DRAFT_KEYS = ["title", "fields", "require_photos", "required_days"] as const;

/** Changed when any part differs from the starting form, compared as serialised text. */
export function isDirty(draft: FormDraft, start: FormDraft): boolean {
  return DRAFT_KEYS.some((key) => JSON.stringify(draft[key]) !== JSON.stringify(start[key]));
}

/** An explicit list of days, else the business's. */
export function effectiveDays(own: readonly number[] | null | undefined, fallback: readonly number[]): readonly number[] {
  return own ?? fallback;
}

/** The list with the day added (sorted) or removed. */
export function toggleDay(days: readonly number[], day: number, ticked: boolean): number[] {
  const rest = days.filter((entry) => entry !== day);
  return ticked ? [...rest, day].sort((left, right) => left - right) : rest;
}

export function canSaveForm(draft: FormDraft, days: readonly number[], saving: boolean): boolean {
  return (
    !saving &&
    days.length > 0 &&
    !isBlankText(draft.title) &&
    draft.fields.length > 0 &&
    draft.fields.every((field) => !isBlankText(field.label))
  );
}

/** "f_" and a random UUID's 32 hexadecimal digits. */
export function newFieldId(): string {
  return `f_${randomUuid().replace(/-/g, "")}`;
}

export function newField(): FormField {
  return { id: newFieldId(), label: "", type: "textarea", required: true, options: [] };
}

/** One option per line; empty lines stay as empty options. */
export function splitChoices(text: string): string[] {
  return text.split(/\r?\n/);
}

/** The fields with the one at `index` swapped with its neighbour `offset` away. */
export function moveField(fields: readonly FormField[], index: number, offset: -1 | 1): FormField[] {
  const target = index + offset;
  if (target < 0 || target >= fields.length) return [...fields];
  const moved = [...fields];
  [moved[index], moved[target]] = [moved[target], moved[index]];
  return moved;
}

export type FormSave = { method: "POST"; body: TemplateBody } | { method: "PUT"; templateId: number; body: TemplateBody };

/**
 * A stored template is updated; a new form and the offered one (id 0) are
 * created, the offered one with its version and `source_template_id` 0.
 * The title is trimmed; labels and choices go as typed.
 */
export function formSave(draft: FormDraft, template: FormTemplate | null): FormSave {
  const body: TemplateBody = {
    title: draft.title.trim(),
    fields: draft.fields.map((field) => ({ ...field, required: true })),
    require_photos: true,
    required_days: draft.required_days,
  };
  if (template) body.version = template.version;
  if (template && template.id !== 0) return { method: "PUT", templateId: template.id, body };
  if (template) body.source_template_id = 0;
  return { method: "POST", body };
}
