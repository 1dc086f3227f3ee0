/**
 * The cards of one section's items, with operating procedures split into
 * their procedure groups, each folded by its own key.
 */
import { useMemo } from "react";
import { useWindowListVirtualizer } from "@/lib/windowListVirtualizer";
import type { CommandCenterItem } from "@/records/commandCenter";
import { useDragView, type StartDrag } from "../hooks/useItemDrag";
import { procedureGroupKey } from "../lib/collapse";
import { groupProcedures, type CommandCenterSection } from "../lib/sections";
import type { BusinessMap } from "../lib/workspaces";
import { CommandCenterItemCard, type ItemCardActions } from "./CommandCenterItemCard";
import { FoldChevron } from "./FoldChevron";
import { useIdKey } from "@/lib/listKeys";

/** What every list of the page shares: the business map, the folding, the editing item and the actions. */
export interface ListContext {
  businessMap: BusinessMap;
  collapsedKeys: ReadonlySet<string>;
  onToggleKey: (key: string) => void;
  editingId: number | null;
  /** Items this visit created: their cards stay drawn, so what was just added can be found on the page. */
  createdIds: ReadonlySet<number>;
  defaultAnchor: string;
  allWorkspaces: boolean;
  actions: ItemCardActions;
  /** Starts a card drag; absent where cards have no handle. */
  onStartDrag?: StartDrag;
}

// A section can hold thousands of items: past a few screens of cards only those near the window are drawn, each where
// the whole list would put it (a shorter list is drawn whole, so the page finds every card's words). The card being
// dragged (its handle holds the pointer), the one being edited and those added in this visit stay drawn wherever they are.
const ESTIMATED_CARD_HEIGHT = 132;
const CARD_GAP = 8;
const OVERSCAN_CARDS = 6;
const DRAWN_WHOLE_UP_TO = 60;

function ItemCards({
  items,
  section,
  context,
}: {
  items: CommandCenterItem[];
  section: CommandCenterSection;
  context: ListContext;
}) {
  const draggedId = useDragView((view) => view.dragged?.itemId ?? null);
  const { editingId, createdIds } = context;
  const pinned = useMemo(() => {
    const kept: number[] = [];
    items.forEach((item, index) => {
      if (item.id === draggedId || item.id === editingId || createdIds.has(item.id)) kept.push(index);
    });
    return kept;
  }, [items, draggedId, editingId, createdIds]);
  const list = useWindowListVirtualizer<HTMLDivElement>({
    count: items.length,
    estimatedHeight: ESTIMATED_CARD_HEIGHT,
    gap: CARD_GAP,
    overscan: items.length <= DRAWN_WHOLE_UP_TO ? DRAWN_WHOLE_UP_TO : OVERSCAN_CARDS,
    keyOf: useIdKey(items),
    pinned,
  });
  return (
    <div ref={list.listRef} className="relative" style={{ height: list.totalHeight }}>
      {list.entries.map((entry) => {
        const item = items[entry.index];
        return (
          <div
            key={entry.key}
            ref={list.measureElement}
            data-index={entry.index}
            className="absolute top-0 left-0 w-full"
            style={{ transform: `translateY(${list.offsetOf(entry)}px)` }}
          >
            <CommandCenterItemCard
              item={item}
              business={context.businessMap.get(item.business_id)}
              completable={section.completable}
              editing={context.editingId === item.id}
              allWorkspaces={context.allWorkspaces}
              defaultAnchor={context.defaultAnchor}
              dragged={draggedId === item.id}
              onStartDrag={context.onStartDrag}
              {...context.actions}
            />
          </div>
        );
      })}
    </div>
  );
}

/** A section's cards in item order; `prefix` is the collapse prefix of the view. */
export function SectionItems({
  items,
  section,
  prefix,
  context,
}: {
  items: CommandCenterItem[];
  section: CommandCenterSection;
  prefix: string;
  context: ListContext;
}) {
  if (section.id !== "recurring") return <ItemCards items={items} section={section} context={context} />;
  return (
    <div className="space-y-3">
      {groupProcedures(items).map(({ group, items: groupItems }) => {
        const key = procedureGroupKey(prefix, group.id);
        const open = !context.collapsedKeys.has(key);
        return (
          <div key={group.id} role="group" aria-label={group.label} className="rounded-lg border border-ink/10 bg-linen/50 p-2">
            <button
              type="button"
              aria-expanded={open}
              onClick={() => context.onToggleKey(key)}
              className="flex w-full items-center gap-2 rounded-md px-1 py-1 text-left text-sm font-semibold text-ink hover:bg-ink/5"
            >
              <FoldChevron open={open} />
              <span className="flex-1">{group.label}</span>
              <span className="text-xs text-graphite">{groupItems.length}</span>
            </button>
            {open && (
              <div className="mt-2">
                <ItemCards items={groupItems} section={section} context={context} />
              </div>
            )}
          </div>
        );
      })}
    </div>
  );
}

/** A section's fold button: chevron, icon tile, title and subtitle, with the item count beside it. */
export function SectionHeader({
  section,
  open,
  count,
  onToggle,
}: {
  section: CommandCenterSection;
  open: boolean;
  count: number;
  onToggle: () => void;
}) {
  const Icon = section.icon;
  return (
    <div className="flex items-center gap-2">
      <button
        type="button"
        aria-expanded={open}
        onClick={onToggle}
        className="flex min-w-0 flex-1 items-center gap-3 rounded-lg p-1 text-left hover:bg-ink/5"
      >
        <FoldChevron open={open} />
        <span aria-hidden="true" className={`flex size-9 shrink-0 items-center justify-center rounded-lg ${section.accent}`}>
          <Icon className="size-5" />
        </span>
        <span className="min-w-0">
          <span className="block font-semibold text-ink">{section.title}</span>
          <span className="block truncate text-xs text-graphite">{section.subtitle}</span>
        </span>
      </button>
      <span aria-label={`${count} items`} className="rounded-full bg-ink/5 px-2 py-0.5 text-xs font-semibold text-graphite">
        {count}
      </span>
    </div>
  );
}
