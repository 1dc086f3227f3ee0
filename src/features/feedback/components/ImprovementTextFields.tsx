import { Field, TextField, formInputClass } from "@/components/form";

/** The longest title and details the service keeps. */
export const TITLE_MAX = 255;
export const DETAILS_MAX = 8000;

export function TitleInput({
  value,
  onChange,
  placeholder,
}: {
  value: string;
  onChange: (value: string) => void;
  placeholder?: string;
}) {
  return <TextField label="Title" value={value} maxLength={TITLE_MAX} placeholder={placeholder} onChange={onChange} />;
}

export function DetailsArea({
  value,
  onChange,
  placeholder,
}: {
  value: string;
  onChange: (value: string) => void;
  placeholder?: string;
}) {
  return (
    <Field label="Details">
      <textarea
        className={formInputClass}
        rows={3}
        value={value}
        maxLength={DETAILS_MAX}
        placeholder={placeholder}
        onChange={(event) => onChange(event.target.value)}
      />
    </Field>
  );
}
