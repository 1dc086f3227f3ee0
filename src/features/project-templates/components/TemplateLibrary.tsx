import { useRef } from "react";
import { Plus } from "lucide-react";
import { BusinessBadge } from "@/components/BusinessBadge";
import { useEntryListVirtualizer } from "@/lib/entryListVirtualizer";
import { ErrorNotice, formInputClass, formPanelClass, primaryButtonClass, BusyButton } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import type { Business } from "@/records/businesses";
import type { ProjectTemplate } from "@/records/projectTemplates";
import type { TemplateDraft } from "../lib/templateBodies";
import { libraryLine } from "../lib/templateView";
import { useIdKey } from "@/lib/listKeys";

export function CreateTemplateForm({
  draft,
  onChange,
  onSubmit,
  pending,
  error,
}: {
  draft: TemplateDraft;
  onChange: (draft: TemplateDraft) => void;
  onSubmit: () => void;
  pending: boolean;
  error: string | null;
}) {
  const disabled = pending || isBlankText(draft.name);
  return (
    <form
      aria-label="Create Template"
      className={formPanelClass}
      onSubmit={(event) => {
        event.preventDefault();
        if (!disabled) onSubmit();
      }}
    >
      <h2 className="text-lg font-semibold text-ink">Create Template</h2>
      <input
        aria-label="Template name"
        placeholder="Template name"
        maxLength={255}
        value={draft.name}
        onChange={(event) => onChange({ ...draft, name: event.target.value })}
        className={formInputClass}
      />
      <textarea
        aria-label="Description"
        placeholder="Description"
        maxLength={4000}
        rows={3}
        value={draft.description}
        onChange={(event) => onChange({ ...draft, description: event.target.value })}
        className={formInputClass}
      />
      <BusyButton busy={pending} busyLabel="Adding…" disabled={disabled} className={`${primaryButtonClass} disabled:opacity-50`}>
        <Plus aria-hidden="true" className="h-4 w-4" />
        Add Template
      </BusyButton>
      {error && <ErrorNotice>{error}</ErrorNotice>}
    </form>
  );
}

export interface TemplateLibraryProps {
  templates: readonly ProjectTemplate[];
  loading: boolean;
  archived: boolean;
  currentId: number | null;
  businesses: ReadonlyMap<number, Business>;
  onChoose: (templateId: number) => void;
}

const ESTIMATED_ENTRY_HEIGHT = 84;
const ENTRY_GAP = 8;

/**
 * The visible templates, the current one highlighted. The list scrolls inside
 * its own height and draws only the entries near the visible part, so a
 * library of hundreds costs no more than a screenful.
 */
export function TemplateLibrary({ templates, loading, archived, currentId, businesses, onChoose }: TemplateLibraryProps) {
  return (
    <section aria-label="Template Library" className={formPanelClass}>
      <h2 className="text-lg font-semibold text-ink">Template Library</h2>
      {loading ? (
        <p className="text-sm text-graphite">Loading templates</p>
      ) : templates.length === 0 ? (
        <p className="text-sm text-graphite">{archived ? "No archived templates yet" : "No templates yet"}</p>
      ) : (
        <LibraryList templates={templates} currentId={currentId} businesses={businesses} onChoose={onChoose} />
      )}
    </section>
  );
}

function LibraryList({ templates, currentId, businesses, onChoose }: Omit<TemplateLibraryProps, "loading" | "archived">) {
  const scroller = useRef<HTMLDivElement>(null);
  const virtualizer = useEntryListVirtualizer({
    count: templates.length,
    scroller,
    estimatedHeight: ESTIMATED_ENTRY_HEIGHT,
    gap: ENTRY_GAP,
    overscan: 6,
    keyOf: useIdKey(templates),
  });
  return (
    <div ref={scroller} className="max-h-[720px] overflow-y-auto">
      <ul className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((row) => {
          const template = templates[row.index];
          return (
            <li
              key={row.key}
              data-index={row.index}
              ref={virtualizer.measureElement}
              className="absolute top-0 left-0 w-full"
              style={{ transform: `translateY(${row.start}px)` }}
            >
              <LibraryEntry
                template={template}
                current={template.id === currentId}
                business={businesses.get(template.business_id)}
                onChoose={onChoose}
              />
            </li>
          );
        })}
      </ul>
    </div>
  );
}

function LibraryEntry({
  template,
  current,
  business,
  onChoose,
}: {
  template: ProjectTemplate;
  current: boolean;
  business: Business | undefined;
  onChoose: (templateId: number) => void;
}) {
  const badge = template.is_system ? "System starter" : template.is_archived ? "Archived" : null;
  return (
    <button
      type="button"
      aria-current={current ? "true" : undefined}
      onClick={() => onChoose(template.id)}
      className={`w-full rounded-lg border p-3 text-left transition ${
        current ? "border-pine bg-pine/10" : "border-ink/10 bg-surface hover:bg-linen"
      }`}
    >
      <span className="flex flex-wrap items-center gap-2">
        <span className="min-w-0 flex-1 font-semibold break-words text-ink">{template.name}</span>
        <BusinessBadge business={business} />
        {badge && <span className="rounded-md bg-ink/10 px-2 py-0.5 text-xs font-semibold text-graphite">{badge}</span>}
      </span>
      <span className="mt-1 line-clamp-2 block text-sm text-graphite">{libraryLine(template)}</span>
    </button>
  );
}
