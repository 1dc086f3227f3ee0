/** A labelled button opening a list of checkboxes; null means every option. */
import { useEffect, useId, useRef, useState } from "react";
import { ChevronDown } from "lucide-react";

export interface CalendarMultiSelectOption {
  value: string;
  label: string;
  color?: string;
}

export interface CalendarMultiSelectProps {
  label: string;
  allLabel: string;
  options: CalendarMultiSelectOption[];
  value: string[] | null;
  onChange: (value: string[] | null) => void;
}

export function multiSelectSummary(allLabel: string, options: CalendarMultiSelectOption[], value: string[] | null): string {
  if (value === null) return allLabel;
  const chosen = options.filter((option) => value.includes(option.value));
  if (chosen.length === 0) return "None";
  if (chosen.length === 1) return chosen[0].label;
  return `${chosen.length} selected`;
}

export function toggleMultiSelectValue(options: CalendarMultiSelectOption[], value: string[] | null, option: string): string[] {
  const start = value ?? options.map((entry) => entry.value);
  return start.includes(option) ? start.filter((entry) => entry !== option) : [...start, option];
}

export function CalendarMultiSelect({ label, allLabel, options, value, onChange }: CalendarMultiSelectProps) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const button = useRef<HTMLButtonElement>(null);
  const listId = useId();
  const summary = multiSelectSummary(allLabel, options, value);

  useEffect(() => {
    if (!open) return undefined;
    const onPointerDown = (event: PointerEvent) => {
      if (root.current && !root.current.contains(event.target as Node)) setOpen(false);
    };
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      setOpen(false);
      button.current?.focus();
    };
    document.addEventListener("pointerdown", onPointerDown);
    document.addEventListener("keydown", onKeyDown);
    return () => {
      document.removeEventListener("pointerdown", onPointerDown);
      document.removeEventListener("keydown", onKeyDown);
    };
  }, [open]);

  return (
    <div ref={root} className="relative min-w-44">
      <span className="block text-xs font-medium text-graphite" aria-hidden>
        {label}
      </span>
      <button
        ref={button}
        type="button"
        aria-label={`${label}: ${summary}`}
        aria-expanded={open}
        aria-controls={open ? listId : undefined}
        className="flex w-full items-center justify-between gap-2 rounded-md border border-ink/15 bg-surface px-3 py-1.5 text-sm"
        onClick={() => setOpen((current) => !current)}
      >
        <span className="truncate">{summary}</span>
        <ChevronDown aria-hidden size={14} />
      </button>
      {open && (
        <div
          id={listId}
          role="group"
          aria-label={`${label} choices`}
          className="absolute z-30 mt-1 max-h-72 w-64 overflow-auto rounded-md border border-ink/15 bg-surface p-2 shadow-lg"
        >
          <div className="mb-1 flex gap-2">
            <button type="button" className="text-xs underline" onClick={() => onChange(null)}>
              Select All
            </button>
            <button type="button" className="text-xs underline" onClick={() => onChange([])}>
              Clear
            </button>
          </div>
          {options.length === 0 ? (
            <p className="text-sm text-graphite">No choices available.</p>
          ) : (
            options.map((option) => (
              <label key={option.value} className="flex items-center gap-2 py-1 text-sm">
                <input
                  type="checkbox"
                  checked={value === null || value.includes(option.value)}
                  onChange={() => onChange(toggleMultiSelectValue(options, value, option.value))}
                />
                {option.color && <span aria-hidden className="size-2.5 rounded-full" style={{ backgroundColor: option.color }} />}
                <span className="truncate">{option.label}</span>
              </label>
            ))
          )}
        </div>
      )}
    </div>
  );
}
