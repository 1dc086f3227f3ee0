import { useId, useMemo } from "react";
import { formSelectClass } from "@/components/form";
import { timeZoneOptions } from "@/lib/dates";

interface TimeZoneSelectProps {
  label: string;
  hint?: string;
  value: string;
  onChange: (zone: string) => void;
}

/** The zone of a business: the stored one, the device's and every zone the platform knows. */
export function TimeZoneSelect({ label, hint, value, onChange }: TimeZoneSelectProps) {
  const hintId = useId();
  // Some four hundred zones: listed again only when the chosen one changes, not on every keystroke of the form.
  const zones = useMemo(() => timeZoneOptions(value), [value]);
  return (
    <div>
      <label className="block">
        <span className="mb-1 block text-sm font-semibold text-ink">{label}</span>
        <select
          required
          value={value}
          aria-describedby={hint ? hintId : undefined}
          onChange={(event) => onChange(event.target.value)}
          className={formSelectClass}
        >
          {zones.map((zone) => (
            <option key={zone} value={zone}>
              {zone}
            </option>
          ))}
        </select>
      </label>
      {hint ? (
        <p id={hintId} className="mt-1 text-xs text-graphite">
          {hint}
        </p>
      ) : null}
    </div>
  );
}
