import { formatHours } from "@/lib/taskHours";
import type { ProjectEstimateSummaryData, SimilarProjectStats } from "@/features/field-notes/lib/laborStats";
import { formatProgressPercent, formatWorkDaysLeft } from "@/features/field-notes/lib/progressFormats";
import { SummaryHeader } from "./SummaryHeader";
import { ValueTile } from "./ValueTile";

export interface ProjectEstimateSummaryProps {
  summary: ProjectEstimateSummaryData | undefined;
  similarStats?: SimilarProjectStats | null;
  expanded: boolean;
  onToggle?: () => void;
  collapsible?: boolean;
}

/** Progress of a service project by its estimated hours, with the similar-project comparison. */
export function ProjectEstimateSummary({
  summary,
  similarStats,
  expanded,
  onToggle,
  collapsible = true,
}: ProjectEstimateSummaryProps) {
  if (!summary) return null;
  const has = summary.hasEstimates;
  const line = has
    ? `${formatProgressPercent(summary.progressPercent)} Complete • ${formatHours(summary.remainingEstimated)} Remaining`
    : "Progress unavailable • No estimated hours";
  return (
    <SummaryHeader title="Project Summary" line={line} expanded={expanded} onToggle={onToggle} collapsible={collapsible}>
      <ValueTile label="Total Estimated" value={has ? formatHours(summary.totalEstimated) : "Progress unavailable"} />
      <ValueTile label="Completed" value={has ? formatHours(summary.completedEstimated) : "-"} />
      <ValueTile label="Remaining" value={has ? formatHours(summary.remainingEstimated) : "-"} />
      <ValueTile label="Progress" value={has ? formatProgressPercent(summary.progressPercent) : "-"} />
      <ValueTile label="Work Days Left" value={has ? formatWorkDaysLeft(summary.remainingWorkDays) : "-"} />
      {similarStats && (
        <>
          <ValueTile label="Similar Projects Found" value={similarStats.count} />
          <ValueTile
            label="Avg. Similar Estimate"
            value={similarStats.count > 0 ? formatHours(similarStats.averageEstimatedHours) : "-"}
          />
          <ValueTile label="Current Estimate" value={formatHours(similarStats.currentEstimatedHours)} />
        </>
      )}
    </SummaryHeader>
  );
}
