import { formInputClass } from "@/components/form";
import type { TaskDraft } from "../lib/templateBodies";

/** The title, notes, hours and "Checked" controls of a task form (adding or editing a row). */
export function TaskFieldInputs({
  draft,
  onChange,
  titleLabel,
  titlePlaceholder,
}: {
  draft: TaskDraft;
  onChange: (fields: Partial<TaskDraft>) => void;
  titleLabel: string;
  titlePlaceholder?: string;
}) {
  return (
    <>
      <input
        aria-label={titleLabel}
        placeholder={titlePlaceholder}
        maxLength={255}
        value={draft.title}
        onChange={(event) => onChange({ title: event.target.value })}
        className={formInputClass}
      />
      <input
        aria-label="Notes"
        placeholder="Notes"
        maxLength={4000}
        value={draft.notes}
        onChange={(event) => onChange({ notes: event.target.value })}
        className={formInputClass}
      />
      <input
        aria-label="Est. hours"
        placeholder="Est. hours"
        type="number"
        min={0}
        step={0.25}
        value={draft.hours}
        onChange={(event) => onChange({ hours: event.target.value })}
        className={formInputClass}
      />
      <label className="flex items-center gap-2 text-sm font-semibold text-graphite">
        <input
          type="checkbox"
          checked={draft.defaultChecked}
          onChange={(event) => onChange({ defaultChecked: event.target.checked })}
        />
        Checked
      </label>
    </>
  );
}
