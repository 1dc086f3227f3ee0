import { memo, useCallback, useMemo, useSyncExternalStore } from "react";
import { ChevronRight } from "lucide-react";
import { BusinessBadge } from "@/components/BusinessBadge";
import type { Business } from "@/records/businesses";
import { groupCountLine, groupKindLine, projectGroupKey, type ProjectGroup } from "@/features/field-notes/lib/projectGroups";
import { formatProjectDate } from "@/features/field-notes/lib/progressFormats";
import { VirtualSlots } from "@/features/field-notes/components/VirtualSlots";

const DEFAULT_CARD_COLOR = "#28534f";

export interface ProjectOverviewProps {
  groups: readonly ProjectGroup[];
  businessMap: ReadonlyMap<number, Business>;
  onOpen: (group: ProjectGroup) => void;
}

/** From this many cards on, only the rows of cards near the window are drawn. */
export const WINDOWED_OVERVIEW_FROM = 120;
const GRID = "grid grid-cols-1 gap-4 md:grid-cols-2 xl:grid-cols-3";
const NO_PINS: ReadonlySet<number> = new Set();

/**
 * The cards of every project of the workspace; a card opens its project. Drawn again only when its inputs change.
 * A long overview is drawn a row of cards at a time, only near the visible part of the window.
 */
export const ProjectOverview = memo(function ProjectOverview({ groups, businessMap, onOpen }: ProjectOverviewProps) {
  const columns = useGridColumns();
  const cards = useCallback(
    (shown: readonly ProjectGroup[]) =>
      shown.map((group) => (
        <OverviewCard
          key={projectGroupKey(group.id, group.name)}
          group={group}
          business={businessMap.get(group.businessId)}
          onOpen={onOpen}
        />
      )),
    [businessMap, onOpen],
  );
  const rowIds = useMemo(
    () => Array.from({ length: Math.ceil(groups.length / columns) }, (_, row) => row),
    [groups.length, columns],
  );
  // The list keeps 8 pixels under each row; the grid's own gap is 16.
  const renderRow = useCallback(
    (row: number) => <div className={`${GRID} pb-2`}>{cards(groups.slice(row * columns, (row + 1) * columns))}</div>,
    [cards, groups, columns],
  );
  if (groups.length < WINDOWED_OVERVIEW_FROM) return <div className={GRID}>{cards(groups)}</div>;
  return <VirtualSlots ids={rowIds} pinned={NO_PINS} renderSlot={renderRow} />;
});

interface OverviewCardProps {
  group: ProjectGroup;
  business: Business | undefined;
  onOpen: (group: ProjectGroup) => void;
}

function OverviewCard({ group, business, onOpen }: OverviewCardProps) {
  const startDate = group.project?.start_date;
  return (
    <button
      type="button"
      aria-label={`Open project ${group.name}`}
      onClick={() => onOpen(group)}
      className="flex min-w-0 flex-col gap-2 rounded-xl border border-t-4 border-ink/10 bg-surface p-4 text-left shadow-sm transition hover:shadow-md focus-visible:outline-2 focus-visible:outline-icon-accent"
      style={{ borderTopColor: business?.color ?? DEFAULT_CARD_COLOR }}
    >
      <BusinessBadge business={business} />
      <span className="flex items-center gap-1 text-lg font-semibold break-words text-ink">
        <span className="min-w-0">{group.name}</span>
        <ChevronRight aria-hidden="true" className="h-5 w-5 shrink-0" />
      </span>
      <span className="text-sm text-graphite">{groupKindLine(group)}</span>
      <span className="text-sm text-graphite">{groupCountLine(group)}</span>
      {startDate && <span className="text-sm text-graphite">Start: {formatProjectDate(startDate)}</span>}
    </button>
  );
}

/** The grid's columns at the window's width: one, two from 768 pixels, three from 1280 (the grid's breakpoints). */
function useGridColumns(): number {
  const subscribe = useCallback((changed: () => void) => {
    if (typeof window.matchMedia !== "function") return () => {};
    const queries = [COLUMNS_2, COLUMNS_3].map((query) => window.matchMedia(query));
    for (const query of queries) query.addEventListener("change", changed);
    return () => queries.forEach((query) => query.removeEventListener("change", changed));
  }, []);
  return useSyncExternalStore(subscribe, columnsNow);
}

const COLUMNS_2 = "(min-width: 48rem)";
const COLUMNS_3 = "(min-width: 80rem)";

function columnsNow(): number {
  if (typeof window.matchMedia !== "function") return 1;
  if (window.matchMedia(COLUMNS_3).matches) return 3;
  return window.matchMedia(COLUMNS_2).matches ? 2 : 1;
}
