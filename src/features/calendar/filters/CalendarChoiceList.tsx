/**
 * The checkbox rows of an open calendar filter. A business can have thousands
 * of projects, so only the rows near the list's scrolled part are drawn. Tab
 * and Shift+Tab still walk every row in order: the row they lead to is drawn
 * and focused even when it lies beyond the drawn part.
 */
import { useEffect, useId, useRef, useState, type KeyboardEvent } from "react";
import { defaultRangeExtractor, observeElementRect, useVirtualizer, type Range } from "@tanstack/react-virtual";
import { toggleMultiSelectValue, type CalendarMultiSelectOption } from "./calendarMultiSelectValue";
import { useListKey } from "@/lib/listKeys";

export interface CalendarChoiceListProps {
  options: readonly CalendarMultiSelectOption[];
  value: string[] | null;
  onChange: (value: string[] | null) => void;
}

const ROW_HEIGHT = 28;
const LIST_HEIGHT = 240;

export function CalendarChoiceList({ options, value, onChange }: CalendarChoiceListProps) {
  const scroller = useRef<HTMLDivElement>(null);
  const idPrefix = useId();
  const choiceId = (index: number) => `${idPrefix}-choice-${index}`;
  // The focused row stays drawn when scrolled away, so the focus is never lost to a removed element.
  const [focused, setFocused] = useState(-1);
  const pendingFocus = useRef<number | null>(null);
  const chosen = value === null ? null : new Set(value);

  const virtualizer = useVirtualizer({
    count: options.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => ROW_HEIGHT,
    overscan: 6,
    getItemKey: useListKey(options, "value"),
    initialRect: { width: 240, height: LIST_HEIGHT },
    // A list without layout (a document without it) still draws a list's height of rows.
    observeElementRect: (instance, onRect) =>
      observeElementRect(instance, (rect) => onRect(rect.height > 0 ? rect : { width: rect.width, height: LIST_HEIGHT })),
    rangeExtractor: (range: Range) => withIndex(defaultRangeExtractor(range), focused < options.length ? focused : -1),
  });

  useEffect(() => {
    const target = pendingFocus.current;
    if (target === null) return;
    const element = document.getElementById(choiceId(target));
    if (!element) return;
    pendingFocus.current = null;
    element.focus();
  });

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>, index: number) => {
    if (event.key !== "Tab" || event.altKey || event.ctrlKey || event.metaKey) return;
    const next = index + (event.shiftKey ? -1 : 1);
    // Before the first row and after the last the focus leaves the rows as usual.
    if (next < 0 || next >= options.length) return;
    event.preventDefault();
    pendingFocus.current = next;
    setFocused(next);
    virtualizer.scrollToIndex(next, { align: "auto" });
  };

  return (
    <div ref={scroller} className="min-h-0 overflow-auto" style={{ maxHeight: LIST_HEIGHT }}>
      <div className="relative" style={{ height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((item) => {
          const option = options[item.index];
          return (
            <label
              key={item.key}
              className="absolute top-0 left-0 flex w-full items-center gap-2 text-sm"
              style={{ height: ROW_HEIGHT, transform: `translateY(${item.start}px)` }}
            >
              <input
                id={choiceId(item.index)}
                type="checkbox"
                checked={chosen === null || chosen.has(option.value)}
                onChange={() => onChange(toggleMultiSelectValue(options, value, option.value))}
                onFocus={() => setFocused(item.index)}
                onKeyDown={(event) => onKeyDown(event, item.index)}
              />
              {option.color && (
                <span aria-hidden className="size-2.5 shrink-0 rounded-full" style={{ backgroundColor: option.color }} />
              )}
              <span className="truncate">{option.label}</span>
            </label>
          );
        })}
      </div>
    </div>
  );
}

function withIndex(indexes: number[], index: number): number[] {
  if (index < 0 || indexes.includes(index)) return indexes;
  return [...indexes, index].sort((a, b) => a - b);
}
