import { memo } from "react";
import { ChevronRight } from "lucide-react";
import { BusinessBadge } from "@/components/BusinessBadge";
import type { Business } from "@/records/businesses";
import { groupCountLine, groupKindLine, projectGroupKey, type ProjectGroup } from "../lib/projectGroups";
import { formatProjectDate } from "../lib/progressFormats";

const DEFAULT_CARD_COLOR = "#28534f";

export interface ProjectOverviewProps {
  groups: readonly ProjectGroup[];
  businessMap: ReadonlyMap<number, Business>;
  onOpen: (group: ProjectGroup) => void;
}

/** The cards of every project of the workspace; a card opens its project. Drawn again only when its inputs change. */
export const ProjectOverview = memo(function ProjectOverview({ groups, businessMap, onOpen }: ProjectOverviewProps) {
  return (
    <div className="grid grid-cols-1 gap-4 md:grid-cols-2 xl:grid-cols-3">
      {groups.map((group) => {
        const business = businessMap.get(group.businessId);
        const startDate = group.project?.start_date;
        return (
          <button
            key={projectGroupKey(group.id, group.name)}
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
      })}
    </div>
  );
});
