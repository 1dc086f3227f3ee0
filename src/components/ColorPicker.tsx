import { useId } from "react";

export interface ColorPickerProps {
  /** Colour text of the form #rrggbb. */
  value: string;
  onChange: (color: string) => void;
  label?: string;
  description?: string;
}

/** A labelled platform colour input. */
export function ColorPicker({ value, onChange, label = "Color", description }: ColorPickerProps) {
  const descriptionId = useId();
  return (
    <div>
      <label className="block">
        <span className="mb-1 block text-sm font-semibold text-ink">{label}</span>
        <input
          type="color"
          value={value}
          onChange={(event) => onChange(event.target.value)}
          aria-describedby={description ? descriptionId : undefined}
          className="block h-11 w-full rounded-lg border border-ink/10 bg-linen p-1.5 focus:ring-4 focus:ring-icon-accent/10 focus:outline-none"
        />
      </label>
      {description && (
        <p id={descriptionId} className="mt-1 text-xs leading-5 text-graphite/65">
          {description}
        </p>
      )}
    </div>
  );
}
