/** A labelled button opening a list of checkboxes; null means every option. */
import { useEffect, useId, useRef, useState } from "react";
import { ChevronDown } from "lucide-react";
import { CalendarChoiceList } from "./CalendarChoiceList";
import { multiSelectSummary, type CalendarMultiSelectOption } from "./calendarMultiSelectValue";

export { multiSelectSummary, toggleMultiSelectValue, type CalendarMultiSelectOption } from "./calendarMultiSelectValue";

export interface CalendarMultiSelectProps {
  label: string;
  allLabel: string;
  options: readonly CalendarMultiSelectOption[];
  value: string[] | null;
  onChange: (value: string[] | null) => void;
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
          className="absolute z-30 mt-1 flex max-h-72 w-64 flex-col rounded-md border border-ink/15 bg-surface p-2 shadow-lg"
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
            <CalendarChoiceList options={options} value={value} onChange={onChange} />
          )}
        </div>
      )}
    </div>
  );
}
