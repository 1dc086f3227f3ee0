import { useMemo, useState } from "react";
import { useQueries } from "@tanstack/react-query";
import { ArrowUpDown, Clock, Gauge, Layers, SearchCheck } from "lucide-react";
import { PageFrame } from "@/components/PageFrame";
import { businessesQueryOptions } from "@/records/businesses";
import { everyItemQueryOptions, everyProjectQueryOptions } from "./api/accuracyQueries";
import { AccuracyEmptyState, AccuracyMetricCard } from "./components/AccuracyPieces";
import {
  HistoricalTrendsPanel,
  ProjectAccuracyPanel,
  ProjectDetailPanel,
  SimilarProjectsPanel,
  TaskAccuracyPanel,
} from "./components/AccuracyPanels";
import { formatAccuracyPercent, formatHours, formatSignedHours } from "./lib/accuracyFormats";
import {
  buildLaborAccuracy,
  INITIAL_PROJECT_SORT,
  nextProjectSort,
  showsEarlyPatternNote,
  sortProjectRows,
  type LaborAccuracySummary,
  type ProjectSortKey,
} from "./lib/laborAccuracy";

const iconClass = "h-4 w-4";

/** Estimated against actual labor hours of completed tasks, computed from the cached project lists. */
export function EstimateAccuracyPage() {
  const [items, projects, businesses] = useQueries({
    queries: [everyItemQueryOptions(), everyProjectQueryOptions(), businessesQueryOptions()],
  });
  const [selectedKey, setSelectedKey] = useState<string | null>(null);

  const loading = items.isPending || projects.isPending || businesses.isPending;
  const failed = items.isError || projects.isError || businesses.isError;
  const summary = useMemo(
    () =>
      items.data && projects.data && businesses.data
        ? buildLaborAccuracy({
            items: items.data,
            projects: projects.data,
            businesses: businesses.data.businesses,
            selectedProjectKey: selectedKey,
          })
        : null,
    [items.data, projects.data, businesses.data, selectedKey],
  );

  return (
    <PageFrame
      title="Estimating Performance"
      actions={
        <div className="rounded-lg border border-ink/10 bg-surface px-3 py-2">
          <p className="text-xs font-semibold tracking-wide text-graphite uppercase">Data Source</p>
          <p className="text-sm font-bold text-ink">Projects</p>
        </div>
      }
    >
      {loading ? (
        <p className="text-sm text-graphite">Loading labor accuracy...</p>
      ) : failed || !summary ? (
        <AccuracyEmptyState
          title="Labor accuracy could not load."
          description="Velmora could not retrieve project hours right now. Refresh and try again."
        />
      ) : (
        <AccuracyFigures summary={summary} onSelect={setSelectedKey} />
      )}
    </PageFrame>
  );
}

function AccuracyFigures({ summary, onSelect }: { summary: LaborAccuracySummary; onSelect: (key: string) => void }) {
  const [sort, setSort] = useState(INITIAL_PROJECT_SORT);
  const sortedRows = useMemo(() => sortProjectRows(summary.projectRows, sort.key, sort.direction), [summary.projectRows, sort]);
  const history = summary.completedTasks > 0;

  return (
    <>
      <div className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3 2xl:grid-cols-6">
        <AccuracyMetricCard
          icon={<Gauge className={iconClass} />}
          label="Overall Accuracy"
          value={history ? formatAccuracyPercent(summary.overallAccuracyPercent) : "Unavailable"}
          helper={
            history
              ? `Average task accuracy ${formatAccuracyPercent(summary.averageTaskAccuracyPercent)}`
              : "Add actual hours to completed tasks"
          }
        />
        <AccuracyMetricCard
          icon={<Clock className={iconClass} />}
          label="Estimated"
          value={formatHours(summary.totalEstimatedHours)}
        />
        <AccuracyMetricCard icon={<Clock className={iconClass} />} label="Actual" value={formatHours(summary.totalActualHours)} />
        <AccuracyMetricCard
          icon={<ArrowUpDown className={iconClass} />}
          label="Difference"
          value={formatSignedHours(summary.differenceHours)}
          tone={summary.differenceHours > 0 ? "warning" : "default"}
        />
        <AccuracyMetricCard
          icon={<Layers className={iconClass} />}
          label="Completed Projects"
          value={summary.completedProjects}
        />
        <AccuracyMetricCard icon={<SearchCheck className={iconClass} />} label="Completed Tasks" value={summary.completedTasks} />
      </div>
      {!history && (
        <AccuracyEmptyState
          title="Not enough completed estimate history yet."
          description="Complete project tasks with both estimated and actual hours to start building accuracy history."
        />
      )}
      <div className="grid gap-6 xl:grid-cols-[minmax(0,3fr)_minmax(0,2fr)]">
        <ProjectAccuracyPanel
          rows={sortedRows}
          sortKey={sort.key}
          sortDirection={sort.direction}
          selectedKey={summary.selectedProject?.projectKey ?? null}
          onSort={(key: ProjectSortKey) => setSort((current) => nextProjectSort(current, key))}
          onSelect={onSelect}
        />
        <ProjectDetailPanel project={summary.selectedProject} />
      </div>
      <div className="grid gap-6 xl:grid-cols-2">
        <TaskAccuracyPanel rows={summary.taskRows} />
        <SimilarProjectsPanel rows={summary.similarProjectRows} />
      </div>
      <HistoricalTrendsPanel rows={summary.historicalRows} earlyPattern={showsEarlyPatternNote(summary.projectRows.length)} />
    </>
  );
}
