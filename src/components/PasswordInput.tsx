/** A password field with a button that shows or hides what was typed. */
import { useState, type InputHTMLAttributes } from "react";
import { Eye, EyeOff } from "lucide-react";

export type PasswordInputProps = Omit<InputHTMLAttributes<HTMLInputElement>, "type"> & {
  /** Names the field in the toggle's label: "Show <label>" / "Hide <label>". */
  visibilityLabel: string;
  className?: string;
};

export function PasswordInput({ visibilityLabel, className = "", ...inputProps }: PasswordInputProps) {
  const [shown, setShown] = useState(false);
  return (
    <span className="relative block">
      <input {...inputProps} className={`${className} pr-12`.trim()} type={shown ? "text" : "password"} />
      <button
        type="button"
        className="absolute inset-y-0 right-0 grid w-12 place-items-center rounded-r-lg text-graphite/55 transition hover:text-pine focus:outline-none focus:ring-2 focus:ring-inset focus:ring-pine/30"
        aria-pressed={shown}
        aria-label={`${shown ? "Hide" : "Show"} ${visibilityLabel}`}
        onClick={() => setShown((value) => !value)}
      >
        {shown ? <EyeOff size={16} aria-hidden="true" /> : <Eye size={16} aria-hidden="true" />}
      </button>
    </span>
  );
}
