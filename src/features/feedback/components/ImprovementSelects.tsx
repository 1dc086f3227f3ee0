import { SelectField } from "@/components/form";
import { FEEDBACK_TYPES, IMPROVEMENT_MODULES, PRIORITIES, STATUSES, type Option } from "../lib/improvementLabels";

export interface ImprovementChoices {
  feedback_type: string;
  priority: string;
  related_module: string;
  status?: string;
}

function Select({
  label,
  value,
  options,
  onChange,
}: {
  label: string;
  value: string;
  options: readonly Option[];
  onChange: (value: string) => void;
}) {
  // A value the list does not know stays selectable as it came.
  const known = options.some((option) => option.value === value);
  return (
    <SelectField
      label={label}
      value={value}
      options={known ? options : [{ value, label: value }, ...options]}
      onChange={onChange}
    />
  );
}

/** The type, priority and module selects, and the status select when `status` is given. */
export function ImprovementSelects<T extends ImprovementChoices>({ value, onChange }: { value: T; onChange: (next: T) => void }) {
  return (
    <>
      <Select
        label="Type"
        value={value.feedback_type}
        options={FEEDBACK_TYPES}
        onChange={(feedback_type) => onChange({ ...value, feedback_type })}
      />
      <Select
        label="Priority"
        value={value.priority}
        options={PRIORITIES}
        onChange={(priority) => onChange({ ...value, priority })}
      />
      <Select
        label="Module"
        value={value.related_module}
        options={IMPROVEMENT_MODULES}
        onChange={(related_module) => onChange({ ...value, related_module })}
      />
      {value.status !== undefined && (
        <Select label="Status" value={value.status} options={STATUSES} onChange={(status) => onChange({ ...value, status })} />
      )}
    </>
  );
}
