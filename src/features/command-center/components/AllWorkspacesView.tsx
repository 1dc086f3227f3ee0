/**
 * Every workspace's items at once: overall (one block per section) or grouped
 * by business (one foldable panel per workspace, each with its section blocks).
 */
import { BusinessBadge } from "@/components/BusinessBadge";
import type { CommandCenterItem } from "../commandCenterApi";
import { collapsePrefix, sectionKey, type AllViewMode } from "../lib/collapse";
import { COMMAND_CENTER_SECTIONS, itemsBySection, type CommandCenterSection } from "../lib/sections";
import { DEFAULT_WORKSPACE_COLOR, groupItemsByBusiness, type BusinessGroup } from "../lib/workspaces";
import { FoldChevron, SectionHeader, SectionItems, type ListContext } from "./SectionItems";

function SectionBlock({ section, items, prefix, context }: { section: CommandCenterSection; items: CommandCenterItem[]; prefix: string; context: ListContext }) {
  const key = sectionKey(prefix, section.id);
  const open = !context.collapsedKeys.has(key);
  return (
    <section aria-label={section.title} className="space-y-3 rounded-xl border border-ink/10 bg-surface p-3 shadow-sm">
      <SectionHeader section={section} open={open} count={items.length} onToggle={() => context.onToggleKey(key)} />
      {open && (items.length === 0 ? <p className="text-sm text-graphite">Empty</p> : <SectionItems items={items} section={section} prefix={prefix} context={context} />)}
    </section>
  );
}

function SectionBlocks({ items, prefix, context }: { items: readonly CommandCenterItem[]; prefix: string; context: ListContext }) {
  const bySection = itemsBySection(items);
  return (
    <div className="grid gap-4 [grid-template-columns:repeat(auto-fit,minmax(320px,1fr))]">
      {COMMAND_CENTER_SECTIONS.map((section) => (
        <SectionBlock key={section.id} section={section} items={bySection.get(section.id) ?? []} prefix={prefix} context={context} />
      ))}
    </div>
  );
}

function BusinessPanel({
  group,
  open,
  onToggle,
  context,
}: {
  group: BusinessGroup<CommandCenterItem>;
  open: boolean;
  onToggle: () => void;
  context: ListContext;
}) {
  const name = group.business?.name ?? `Business ${group.key}`;
  return (
    <section aria-label={name} className="overflow-hidden rounded-xl border border-ink/10 bg-linen/40">
      <div aria-hidden="true" className="h-1.5" style={{ backgroundColor: group.business?.color ?? DEFAULT_WORKSPACE_COLOR }} />
      <div className="space-y-3 p-3">
        <button type="button" aria-expanded={open} onClick={onToggle} className="flex w-full items-center gap-3 rounded-lg p-1 text-left hover:bg-ink/5">
          <FoldChevron open={open} />
          <span className="min-w-0 flex-1">
            <BusinessBadge business={group.business} />
          </span>
          <span aria-label={`${group.items.length} items`} className="rounded-full bg-ink/5 px-2 py-0.5 text-xs font-semibold text-graphite">
            {group.items.length}
          </span>
        </button>
        {open && <SectionBlocks items={group.items} prefix={collapsePrefix.business(group.key)} context={context} />}
      </div>
    </section>
  );
}

export function AllWorkspacesView({
  items,
  loading,
  mode,
  collapsedBusinesses,
  onToggleBusiness,
  context,
}: {
  items: readonly CommandCenterItem[];
  loading: boolean;
  mode: AllViewMode;
  collapsedBusinesses: ReadonlySet<number | null>;
  onToggleBusiness: (id: number | null) => void;
  context: ListContext;
}) {
  if (loading) return <p className="text-sm text-graphite">Loading Command Center</p>;
  if (items.length === 0) return <p className="text-sm text-graphite">No active items across workspaces</p>;
  if (mode === "overall") return <SectionBlocks items={items} prefix={collapsePrefix.overall} context={context} />;
  return (
    <div className="space-y-4">
      {groupItemsByBusiness(items, context.businessMap).map((group) => (
        <BusinessPanel
          key={String(group.key)}
          group={group}
          open={!collapsedBusinesses.has(group.key)}
          onToggle={() => onToggleBusiness(group.key)}
          context={context}
        />
      ))}
    </div>
  );
}
