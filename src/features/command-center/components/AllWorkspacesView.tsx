/**
 * Every workspace's items at once: overall (one block per section) or grouped
 * by business (one foldable panel per workspace, each with its section blocks).
 */
import { memo, useMemo, useRef } from "react";
import { BusinessBadge } from "@/components/BusinessBadge";
import type { CommandCenterItem } from "@/records/commandCenter";
import { collapsePrefix, sectionKey, type AllViewMode } from "../lib/collapse";
import { COMMAND_CENTER_SECTIONS, itemsBySection, type CommandCenterSection } from "../lib/sections";
import { DEFAULT_WORKSPACE_COLOR, groupItemsByBusiness, type BusinessGroup } from "../lib/workspaces";
import { FoldChevron } from "./FoldChevron";
import { SectionHeader, SectionItems, type ListContext } from "./SectionItems";

/** Each block's items, keyed by the block's section collapse key. */
type BlockLists = Map<string, CommandCenterItem[]>;

const NO_ITEMS: CommandCenterItem[] = [];

function sameItems(a: readonly CommandCenterItem[], b: readonly CommandCenterItem[]): boolean {
  return a.length === b.length && a.every((item, index) => item === b[index]);
}

function addBlocks(lists: BlockLists, prefix: string, items: readonly CommandCenterItem[]) {
  for (const [sectionId, sectionItems] of itemsBySection(items)) lists.set(sectionKey(prefix, sectionId), sectionItems);
}

const SectionBlock = memo(function SectionBlock({
  section,
  items,
  prefix,
  context,
}: {
  section: CommandCenterSection;
  items: CommandCenterItem[];
  prefix: string;
  context: ListContext;
}) {
  const key = sectionKey(prefix, section.id);
  const open = !context.collapsedKeys.has(key);
  return (
    <section aria-label={section.title} className="space-y-3 rounded-xl border border-ink/10 bg-surface p-3 shadow-sm">
      <SectionHeader section={section} open={open} count={items.length} onToggle={() => context.onToggleKey(key)} />
      {open &&
        (items.length === 0 ? (
          <p className="text-sm text-graphite">Empty</p>
        ) : (
          <SectionItems items={items} section={section} prefix={prefix} context={context} />
        ))}
    </section>
  );
});

function SectionBlocks({ lists, prefix, context }: { lists: BlockLists; prefix: string; context: ListContext }) {
  return (
    <div className="grid [grid-template-columns:repeat(auto-fit,minmax(320px,1fr))] gap-4">
      {COMMAND_CENTER_SECTIONS.map((section) => (
        <SectionBlock
          key={section.id}
          section={section}
          items={lists.get(sectionKey(prefix, section.id)) ?? NO_ITEMS}
          prefix={prefix}
          context={context}
        />
      ))}
    </div>
  );
}

function BusinessPanel({
  group,
  open,
  onToggle,
  lists,
  context,
}: {
  group: BusinessGroup<CommandCenterItem>;
  open: boolean;
  onToggle: () => void;
  lists: BlockLists;
  context: ListContext;
}) {
  const name = group.business?.name ?? `Business ${group.key}`;
  return (
    <section aria-label={name} className="overflow-hidden rounded-xl border border-ink/10 bg-linen/40">
      <div aria-hidden="true" className="h-1.5" style={{ backgroundColor: group.business?.color ?? DEFAULT_WORKSPACE_COLOR }} />
      <div className="space-y-3 p-3">
        <button
          type="button"
          aria-expanded={open}
          onClick={onToggle}
          className="flex w-full items-center gap-3 rounded-lg p-1 text-left hover:bg-ink/5"
        >
          <FoldChevron open={open} />
          <span className="min-w-0 flex-1">
            <BusinessBadge business={group.business} />
          </span>
          <span
            aria-label={`${group.items.length} items`}
            className="rounded-full bg-ink/5 px-2 py-0.5 text-xs font-semibold text-graphite"
          >
            {group.items.length}
          </span>
        </button>
        {open && <SectionBlocks lists={lists} prefix={collapsePrefix.business(group.key)} context={context} />}
      </div>
    </section>
  );
}

function AllWorkspacesViewContent({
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
  // A block whose items are all the same records as before keeps its list, so
  // a change to one item draws only the block that holds it.
  const previousLists = useRef<BlockLists>(new Map());
  const { groups, lists } = useMemo(() => {
    const fresh: BlockLists = new Map();
    const byBusiness = mode === "grouped" ? groupItemsByBusiness(items, context.businessMap) : [];
    if (mode === "overall") addBlocks(fresh, collapsePrefix.overall, items);
    for (const group of byBusiness) addBlocks(fresh, collapsePrefix.business(group.key), group.items);
    const stable: BlockLists = new Map();
    for (const [key, list] of fresh) {
      const previous = previousLists.current.get(key);
      stable.set(key, previous && sameItems(previous, list) ? previous : list);
    }
    previousLists.current = stable;
    return { groups: byBusiness, lists: stable };
  }, [mode, items, context.businessMap]);

  if (loading) return <p className="text-sm text-graphite">Loading Command Center</p>;
  if (items.length === 0) return <p className="text-sm text-graphite">No active items across workspaces</p>;
  if (mode === "overall") return <SectionBlocks lists={lists} prefix={collapsePrefix.overall} context={context} />;
  return (
    <div className="space-y-4">
      {groups.map((group) => (
        <BusinessPanel
          key={String(group.key)}
          group={group}
          open={!collapsedBusinesses.has(group.key)}
          onToggle={() => onToggleBusiness(group.key)}
          lists={lists}
          context={context}
        />
      ))}
    </div>
  );
}

/** Drawn again only when the items, the view or the folding change (not when a write starts or ends). */
export const AllWorkspacesView = memo(AllWorkspacesViewContent);
