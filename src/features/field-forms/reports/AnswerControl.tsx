import { formInputClass, formSelectClass } from "@/components/form";
import type { FormField, ReportAnswer } from "../api/fieldFormsApi";
import { answerText, isTicked } from "../lib/reportAnswers";

export const ANSWER_MAX_CHARS = 10_000;

export interface AnswerControlProps {
  field: FormField;
  answer: ReportAnswer | undefined;
  disabled: boolean;
  onChange: (value: ReportAnswer) => void;
}

/** One question of a report with the control its answer type takes. */
export function AnswerControl({ field, answer, disabled, onChange }: AnswerControlProps) {
  const id = `report-field-${field.id}`;
  const label = (
    <label htmlFor={id} className="block text-sm font-medium text-ink">
      {field.label}
    </label>
  );
  if (field.type === "checkbox") {
    return (
      <div className="flex items-center gap-2">
        <input
          id={id}
          type="checkbox"
          className="h-5 w-5"
          aria-required="true"
          checked={isTicked(answer)}
          disabled={disabled}
          onChange={(event) => onChange(event.target.checked)}
        />
        {label}
      </div>
    );
  }
  let control;
  if (field.type === "textarea") {
    control = (
      <textarea
        id={id}
        rows={3}
        maxLength={ANSWER_MAX_CHARS}
        className={formInputClass}
        aria-required="true"
        value={answerText(answer)}
        disabled={disabled}
        onChange={(event) => onChange(event.target.value)}
      />
    );
  } else if (field.type === "select") {
    control = (
      <select
        id={id}
        className={formSelectClass}
        aria-required="true"
        value={answerText(answer)}
        disabled={disabled}
        onChange={(event) => onChange(event.target.value)}
      >
        <option value="">Choose…</option>
        {field.options.map((option, index) => (
          <option key={`${index}:${option}`} value={option}>
            {option}
          </option>
        ))}
      </select>
    );
  } else {
    control = (
      <input
        id={id}
        type={field.type === "number" || field.type === "date" ? field.type : "text"}
        step={field.type === "number" ? "any" : undefined}
        maxLength={field.type === "text" ? ANSWER_MAX_CHARS : undefined}
        className={formInputClass}
        aria-required="true"
        value={answerText(answer)}
        disabled={disabled}
        onChange={(event) => onChange(event.target.value)}
      />
    );
  }
  return (
    <div className="space-y-1">
      {label}
      {control}
    </div>
  );
}
