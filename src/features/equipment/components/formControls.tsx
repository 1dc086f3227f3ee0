/** The register's own pieces on top of the form kit. */
import { Checkbox, DateField, NumberField, formInputClass } from "@/components/form";
import type { EnumOption } from "../lib/equipmentEnums";

/**
 * A field with an "N/A" box: while ticked the field is disabled and shows
 * empty, and what was typed returns when the box is unticked.
 */
export function NotApplicableControl(props: {
  label: string;
  value: string;
  onChange: (value: string) => void;
  notApplicable: boolean;
  onNotApplicableChange: (checked: boolean) => void;
  type: "number" | "date";
  step?: string;
}) {
  const Input = props.type === "number" ? NumberField : DateField;
  return (
    <div className="flex items-end gap-3">
      <Input
        className="min-w-0 flex-1"
        inputClassName={`${formInputClass} disabled:opacity-60`}
        label={props.label}
        step={props.step}
        value={props.notApplicable ? "" : props.value}
        disabled={props.notApplicable}
        onChange={props.onChange}
      />
      <Checkbox
        label="N/A"
        aria-label={`${props.label} N/A`}
        checked={props.notApplicable}
        onChange={props.onNotApplicableChange}
      />
    </div>
  );
}

/** Business options of a workspace select: the businesses' names. */
export function businessOptions(businesses: { id: number; name: string }[]): EnumOption[] {
  return businesses.map((business) => ({ value: String(business.id), label: business.name }));
}
