import { formInputClass } from "@/components/form";
import { BUSINESS_INITIALS_MAX } from "./businessDraft";

/** The initials input: at most 12 characters, turned to upper case as typed. */
export function BusinessInitialsInput({
  value,
  onChange,
  placeholder,
}: {
  value: string;
  onChange: (value: string) => void;
  placeholder?: string;
}) {
  return (
    <label className="block">
      <span className="mb-1 block text-sm font-semibold text-ink">Business Initials</span>
      <input
        type="text"
        maxLength={BUSINESS_INITIALS_MAX}
        placeholder={placeholder}
        value={value}
        onChange={(event) => onChange(event.target.value.toUpperCase())}
        className={formInputClass}
      />
    </label>
  );
}
