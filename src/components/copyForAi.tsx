import { useState } from "react";
import { ChevronDown, Clipboard } from "lucide-react";

export { copyText } from "../lib/copyText";

export interface ChecklistItem {
  title: string;
  checked?: boolean;
}

/**
 * Plain-text checklist: one line per item with a ballot box ("☑" checked,
 * "☐" not), untitled items left out, and the heading plus an empty line first
 * when there is one.
 */
export function formatChecklist(heading: string, items: readonly ChecklistItem[]): string {
  const lines = items
    .map((item) => `${item.checked === true ? "☑" : "☐"} ${(item.title ?? "").trim()}`)
    .filter((line) => line.trim().length > 1);
  const title = heading.trim();
  const all = title ? [title, "", ...lines] : lines;
  return all.join("\n").trim();
}

export interface CopyAction {
  label: string;
  disabled: boolean;
  onCopy: () => void;
}

export interface SelectionToolbarProps {
  enabled: boolean;
  selectedCount: number;
  totalCount: number;
  onToggleEnabled: () => void;
  onSelectAll: () => void;
  onClear: () => void;
  copyActions: readonly CopyAction[];
}

const toolbarButton =
  "inline-flex h-9 items-center gap-2 rounded-lg border px-3 text-sm font-semibold transition disabled:cursor-not-allowed disabled:border-ink/10 disabled:bg-disabled disabled:text-disabled-foreground";
const plainButton = `${toolbarButton} border-ink/20 bg-surface text-graphite hover:bg-linen`;

/**
 * Selection mode with "Select All", "Clear" and a "Copy" menu. The selection
 * itself belongs to the page; the toolbar keeps only whether its menu is open.
 */
export function SelectionToolbar({
  enabled,
  selectedCount,
  totalCount,
  onToggleEnabled,
  onSelectAll,
  onClear,
  copyActions,
}: SelectionToolbarProps) {
  const [menuOpen, setMenuOpen] = useState(false);

  const selectAllDisabled = !enabled || totalCount === 0;
  const selectAllTitle = !enabled
    ? "Turn on Selection Mode first"
    : totalCount === 0
      ? "No items to select"
      : "Select all visible items";
  const clearDisabled = selectedCount === 0;
  const copyDisabled = copyActions.every((action) => action.disabled);

  return (
    <div className="flex flex-wrap items-center gap-2">
      <button
        type="button"
        aria-pressed={enabled}
        data-header-variant={enabled ? "primary" : undefined}
        onClick={onToggleEnabled}
        className={enabled ? `${toolbarButton} border-icon-accent bg-pine text-icon-inverse hover:bg-pine/90` : plainButton}
      >
        Selection Mode
      </button>
      {enabled && <span className="text-sm font-semibold text-graphite">{selectedCount} selected</span>}
      <button type="button" disabled={selectAllDisabled} title={selectAllTitle} onClick={onSelectAll} className={plainButton}>
        Select All
      </button>
      <button
        type="button"
        disabled={clearDisabled}
        title={clearDisabled ? "No selected items to clear" : "Clear selected items"}
        onClick={onClear}
        className={plainButton}
      >
        Clear
      </button>
      <div className="relative">
        <button
          type="button"
          aria-expanded={menuOpen}
          aria-haspopup="true"
          data-header-variant="primary"
          disabled={copyDisabled}
          title={copyDisabled ? "Nothing available to copy" : "Copy selected or visible items"}
          onClick={() => setMenuOpen((open) => !open)}
          className={`${toolbarButton} border-auth-panel bg-auth-panel text-auth-panel-foreground hover:bg-auth-panel/90`}
        >
          <Clipboard aria-hidden="true" className="h-4 w-4" />
          Copy
          <ChevronDown aria-hidden="true" className={`h-4 w-4 transition-transform ${menuOpen ? "rotate-180" : ""}`} />
        </button>
        {menuOpen && (
          <div
            data-header-menu=""
            className="absolute top-full right-0 z-30 mt-1 w-48 rounded-lg border border-ink/10 bg-surface p-1 shadow-lg"
          >
            {copyActions.map((action, index) => (
              <button
                key={index}
                type="button"
                disabled={action.disabled}
                onClick={() => {
                  setMenuOpen(false);
                  action.onCopy();
                }}
                className="block w-full rounded-md px-3 py-2 text-left text-sm font-semibold text-ink transition hover:bg-linen disabled:cursor-not-allowed disabled:bg-disabled disabled:text-disabled-foreground"
              >
                {action.label}
              </button>
            ))}
          </div>
        )}
      </div>
    </div>
  );
}
