/**
 * A select for lists that grow with the business (a choice per project): a
 * button that opens a list box drawing only the options near its scrolled part,
 * so the page holds a screenful of options however many there are, and none
 * while the list is closed. It keeps what a native select offers: the chosen
 * option shown, arrow keys, Home and End, Page Up and Down, typing to jump,
 * Enter, Space and Escape, and options grouped under headings.
 */
import { useEffect, useId, useRef, useState, type KeyboardEvent } from "react";
import { defaultRangeExtractor, observeElementRect, useVirtualizer, type Range } from "@tanstack/react-virtual";
import { ChevronDown } from "lucide-react";
import { useAndroidBackLayer } from "@/lib/mobile/androidBackLayers";
import { weakMemo } from "@/lib/weakMemo";
import { selectRows, typeAheadMatch, type SelectRow, type WindowedSelectSection } from "./windowedSelectRows";

export type { WindowedSelectOption, WindowedSelectSection } from "./windowedSelectRows";

export interface WindowedSelectProps {
  /** The accessible name of the control and of its list. */
  label: string;
  value: string;
  sections: readonly WindowedSelectSection[];
  onChange: (value: string) => void;
  className?: string;
  /** The button's own look where no toolbar styles it. */
  buttonClassName?: string;
  /** Announced as a required choice; the form keeps its own check (its save stays disabled without one). */
  required?: boolean;
}

// Kept per section list: a page that shows a choice among thousands again, with the same list, lays it out once.
const keptSelectRows = weakMemo(selectRows);

const ROW_HEIGHT = 32;
const LIST_HEIGHT = 288;
const PAGE_STEP = Math.floor(LIST_HEIGHT / ROW_HEIGHT) - 1;
// Typed letters within this pause add up to one search, as in a native select.
const TYPE_AHEAD_PAUSE_MS = 500;

export function WindowedSelect({
  label,
  value,
  sections,
  onChange,
  className = "",
  buttonClassName = "",
  required,
}: WindowedSelectProps) {
  const { rows, options } = keptSelectRows(sections);
  const chosen = options.findIndex((option) => option.value === value);
  const [open, setOpen] = useState(false);
  const [active, setActive] = useState(-1);
  const root = useRef<HTMLDivElement>(null);
  const typed = useRef({ text: "", at: 0 });
  const listId = useId();
  const optionId = (index: number) => `${listId}-option-${index}`;

  const close = () => setOpen(false);
  useAndroidBackLayer(open, close);
  useEffect(() => {
    if (!open) return undefined;
    const onPointerDown = (event: PointerEvent) => {
      if (root.current && !root.current.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener("pointerdown", onPointerDown);
    return () => document.removeEventListener("pointerdown", onPointerDown);
  }, [open]);

  const openAt = (index: number) => {
    setActive(Math.max(0, Math.min(options.length - 1, index)));
    setOpen(true);
  };
  const choose = (index: number) => {
    setOpen(false);
    const option = options[index];
    if (option && option.value !== value) onChange(option.value);
  };
  const typeAhead = (key: string) => {
    const now = Date.now();
    const text = (now - typed.current.at > TYPE_AHEAD_PAUSE_MS ? "" : typed.current.text) + key;
    typed.current = { text, at: now };
    const from = open ? active : chosen;
    return typeAheadMatch(options, text, from);
  };

  // An open list takes Escape for itself, as a native select's popup does: caught on its way down, it never
  // reaches a dialog around the select, whose own Escape handling would otherwise close the dialog as well.
  const onKeyDownCapture = (event: KeyboardEvent<HTMLButtonElement>) => {
    if (!open || event.key !== "Escape") return;
    event.preventDefault();
    event.stopPropagation();
    typed.current.text = "";
    close();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>) => {
    if (options.length === 0) return;
    // Only typed letters add up to a search; any other key starts the next one afresh.
    if (event.key.length !== 1) typed.current.text = "";
    const current = open ? active : Math.max(chosen, 0);
    const moves: Record<string, number> = {
      ArrowDown: open ? current + 1 : current,
      ArrowUp: open ? current - 1 : current,
      PageDown: current + PAGE_STEP,
      PageUp: current - PAGE_STEP,
      Home: 0,
      End: options.length - 1,
    };
    if (Object.hasOwn(moves, event.key) && !(event.altKey && event.key === "ArrowUp")) {
      event.preventDefault();
      openAt(moves[event.key]);
    } else if (open && (event.key === "Enter" || (event.key === "ArrowUp" && event.altKey))) {
      event.preventDefault();
      choose(active);
    } else if (open && event.key === "Tab") {
      choose(active);
    } else if (event.key === " " && !(open && typed.current.text && Date.now() - typed.current.at <= TYPE_AHEAD_PAUSE_MS)) {
      typed.current.text = "";
      event.preventDefault();
      if (open) choose(active);
      else openAt(current);
    } else if (event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey) {
      event.preventDefault();
      const match = typeAhead(event.key);
      if (match >= 0) openAt(match);
      else if (!open) openAt(current);
    } else if (event.key === "Enter") {
      // A closed select does nothing on Enter; keep it from submitting a form around it.
      event.preventDefault();
    }
  };

  return (
    <div ref={root} className={`relative ${className}`}>
      <button
        type="button"
        role="combobox"
        aria-label={label}
        aria-required={required || undefined}
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-controls={open ? listId : undefined}
        aria-activedescendant={open && active >= 0 ? optionId(active) : undefined}
        // Buttons capitalise their words; the chosen option reads as written, as in a native select.
        data-preserve-case=""
        className={`flex w-full min-w-0 items-center justify-between gap-2 text-left ${buttonClassName}`}
        // Toolbars centre their buttons; a select reads from the left.
        style={{ justifyContent: "space-between" }}
        onClick={() => (open ? close() : openAt(Math.max(chosen, 0)))}
        onKeyDownCapture={onKeyDownCapture}
        onKeyDown={onKeyDown}
        // Space was handled on its way down; a button would also take its release as a click.
        onKeyUp={(event) => event.key === " " && event.preventDefault()}
      >
        {/* A value that names no option shows the first, as a native select does. */}
        <span className="truncate">{(options[chosen] ?? options[0])?.label}</span>
        <ChevronDown aria-hidden size={14} className="shrink-0" />
      </button>
      {open && (
        <SelectList
          id={listId}
          label={label}
          rows={rows}
          active={active}
          chosen={chosen}
          optionId={optionId}
          onHover={setActive}
          onChoose={choose}
        />
      )}
    </div>
  );
}

interface SelectListProps {
  id: string;
  label: string;
  rows: SelectRow[];
  active: number;
  chosen: number;
  optionId: (index: number) => string;
  onHover: (index: number) => void;
  onChoose: (index: number) => void;
}

/** The open list: only the rows near its scrolled part, the active option always among them. */
function SelectList({ id, label, rows, active, chosen, optionId, onHover, onChoose }: SelectListProps) {
  const scroller = useRef<HTMLDivElement>(null);
  const activeRow = rows.findIndex((row) => row.kind === "option" && row.index === active);
  const virtualizer = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => ROW_HEIGHT,
    overscan: 6,
    initialRect: { width: 320, height: LIST_HEIGHT },
    // A list without layout (hidden, or a document without it) still draws a list's height of rows.
    observeElementRect: (instance, onRect) =>
      observeElementRect(instance, (rect) => onRect(rect.height > 0 ? rect : { width: rect.width, height: LIST_HEIGHT })),
    // The active option is named by the button, so it must exist even when scrolled away.
    rangeExtractor: (range: Range) => withRow(defaultRangeExtractor(range), activeRow),
  });
  useEffect(() => {
    if (activeRow >= 0) virtualizer.scrollToIndex(activeRow, { align: "auto" });
  }, [activeRow, virtualizer]);

  const drawn = virtualizer.getVirtualItems();
  return (
    <div
      ref={scroller}
      id={id}
      role="listbox"
      aria-label={label}
      className="absolute z-30 mt-1 w-full overflow-auto rounded-md border border-ink/15 bg-surface py-1 text-sm shadow-lg"
      style={{ maxHeight: LIST_HEIGHT }}
    >
      <div className="relative" style={{ height: virtualizer.getTotalSize() }}>
        {groupRuns(drawn.map((item) => ({ row: rows[item.index], top: item.start }))).map((run) => {
          const drawnRows = run.entries.map(({ row, top }) => {
            const style = { height: ROW_HEIGHT, transform: `translateY(${top}px)` };
            if (row.kind === "heading") {
              return (
                <div
                  key={row.key}
                  aria-hidden
                  className="absolute top-0 left-0 w-full truncate px-3 py-1.5 font-semibold"
                  style={style}
                >
                  {row.label}
                </div>
              );
            }
            return (
              <div
                key={row.key}
                id={optionId(row.index)}
                role="option"
                aria-selected={row.index === chosen}
                aria-setsize={row.setSize}
                aria-posinset={row.position}
                className={`absolute top-0 left-0 w-full cursor-default truncate py-1.5 ${row.group === null ? "px-3" : "pr-3 pl-6"} ${
                  row.index === active ? "bg-pine/10" : ""
                } ${row.index === chosen ? "font-medium" : ""}`}
                style={style}
                onPointerDown={(event) => event.preventDefault()}
                onPointerMove={() => row.index !== active && onHover(row.index)}
                onClick={() => onChoose(row.index)}
              >
                {row.label}
              </div>
            );
          });
          return run.group === null ? (
            drawnRows
          ) : (
            <div key={`group-${run.group.key}-${run.entries[0].row.key}`} role="group" aria-label={run.group.label}>
              {drawnRows}
            </div>
          );
        })}
      </div>
    </div>
  );
}

function withRow(indexes: number[], row: number): number[] {
  if (row < 0 || indexes.includes(row)) return indexes;
  return [...indexes, row].sort((a, b) => a - b);
}

interface DrawnRow {
  row: SelectRow;
  top: number;
}

/** Consecutive drawn rows of one group, so their options sit in that group's element. */
function groupRuns(entries: DrawnRow[]) {
  const runs: { group: SelectRow["group"]; entries: DrawnRow[] }[] = [];
  for (const entry of entries) {
    const last = runs.at(-1);
    if (last && last.group?.key === entry.row.group?.key) last.entries.push(entry);
    else runs.push({ group: entry.row.group, entries: [entry] });
  }
  return runs;
}
