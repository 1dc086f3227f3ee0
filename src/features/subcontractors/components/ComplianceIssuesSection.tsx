/** The compliance issues of the listed subcontractors, with selection and the three copy targets. */
import { SelectionToolbar, copyText, formatChecklist } from "@/components/copyForAi";
import { copyTarget, type ComplianceIssue } from "../lib/compliance";

/** How many issues the grid shows; selection and copies take them all. */
export const SHOWN_ISSUES = 9;

export function ComplianceIssuesSection({
  issues,
  selectionMode,
  selected,
  onSelectionModeChange,
  onSelectedChange,
}: {
  issues: readonly ComplianceIssue[];
  selectionMode: boolean;
  selected: ReadonlySet<string>;
  onSelectionModeChange: (enabled: boolean) => void;
  onSelectedChange: (selected: Set<string>) => void;
}) {
  const target = copyTarget(issues, selected);
  const titles = target.map((issue) => issue.title);
  const empty = target.length === 0;
  const toggle = (id: string) => {
    const next = new Set(selected);
    if (next.has(id)) next.delete(id);
    else next.add(id);
    onSelectedChange(next);
  };
  return (
    <section aria-labelledby="compliance-issues-heading" className="space-y-3 rounded-xl border border-ink/10 bg-surface p-4">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h2 id="compliance-issues-heading" className="text-lg font-semibold text-ink">
            Compliance Issues
          </h2>
          <p className="text-sm text-graphite">Copy missing or expired items for quick follow-up.</p>
        </div>
        <SelectionToolbar
          enabled={selectionMode}
          selectedCount={selected.size}
          totalCount={issues.length}
          onToggleEnabled={() => {
            onSelectionModeChange(!selectionMode);
            onSelectedChange(new Set());
          }}
          onSelectAll={() => onSelectedChange(new Set(issues.map((issue) => issue.id)))}
          onClear={() => onSelectedChange(new Set())}
          copyActions={[
            { label: "Copy Selected", disabled: empty, onCopy: () => void copyText(titles.join("\n")) },
            {
              label: "Copy Checklist",
              disabled: empty,
              onCopy: () =>
                void copyText(
                  formatChecklist(
                    "",
                    titles.map((title) => ({ title })),
                  ),
                ),
            },
            {
              label: "Copy for AI",
              disabled: empty,
              onCopy: () =>
                void copyText(
                  formatChecklist(
                    "Subcontractor Compliance",
                    titles.map((title) => ({ title })),
                  ),
                ),
            },
          ]}
        />
      </div>
      {issues.length === 0 ? (
        <p className="text-sm text-graphite">No compliance issues found.</p>
      ) : (
        <ul className="grid gap-2 md:grid-cols-2 xl:grid-cols-3">
          {issues.slice(0, SHOWN_ISSUES).map((issue) => (
            <li key={issue.id} className="flex items-start gap-2 rounded-lg border border-ink/10 p-2 text-sm text-ink">
              {selectionMode && (
                <input
                  type="checkbox"
                  aria-label={issue.title}
                  checked={selected.has(issue.id)}
                  onChange={() => toggle(issue.id)}
                />
              )}
              <span>{issue.title}</span>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
