/**
 * The five panels of the accuracy page. The long lists (projects, a project's
 * tasks, tasks, similar projects) draw a hundred entries at a time; the panels
 * that do not follow the table's sort are memoised, so a re-sort redraws the
 * table alone.
 */
import { memo } from "react";
import { ArrowUpDown } from "lucide-react";
import { ShowMore, usePagedCount } from "@/components/ShowMore";
import type { ProjectAccuracyRow, ProjectSortKey, SimilarProjectRow, TaskAccuracyRow } from "../lib/laborAccuracy";
import { formatAccuracyPercent, formatCompletedDate, formatHours, formatSignedHours } from "../lib/accuracyFormats";
import {
  AccuracyEmptyState,
  AccuracyPanel,
  AccuracyStat,
  AccuracyTable,
  BusinessDot,
  cellClass,
  headerCellClass,
  tableClass,
} from "./AccuracyPieces";

// Panels below the first screen skip layout and paint until they come near it.
const BELOW_THE_FOLD = "[content-visibility:auto] [contain-intrinsic-size:auto_40rem]";

const SORT_COLUMNS: ReadonlyArray<readonly [ProjectSortKey, string]> = [
  ["project", "Project"],
  ["business", "Business"],
  ["estimated", "Estimated Hours"],
  ["actual", "Actual Hours"],
  ["accuracy", "Accuracy"],
];

export function ProjectAccuracyPanel({
  rows,
  sortKey,
  sortDirection,
  selectedKey,
  onSort,
  onSelect,
}: {
  rows: readonly ProjectAccuracyRow[];
  sortKey: ProjectSortKey;
  sortDirection: "asc" | "desc";
  selectedKey: string | null;
  onSort: (key: ProjectSortKey) => void;
  onSelect: (projectKey: string) => void;
}) {
  const { shown, more } = usePagedCount(rows.length);
  return (
    <AccuracyPanel title="Project Accuracy" description="Completed project history, sorted worst accuracy first by default.">
      {rows.length === 0 ? (
        <AccuracyEmptyState
          title="Project accuracy is still building."
          description="Complete projects with estimated and actual hours to build project accuracy history."
        />
      ) : (
        <div className="overflow-x-auto">
          <table className={tableClass}>
            <thead>
              <tr>
                {SORT_COLUMNS.map(([key, label]) => (
                  <th
                    key={key}
                    scope="col"
                    className={headerCellClass}
                    aria-sort={sortKey === key ? (sortDirection === "asc" ? "ascending" : "descending") : undefined}
                  >
                    <button type="button" onClick={() => onSort(key)} className="inline-flex items-center gap-1 font-semibold">
                      {label}
                      <ArrowUpDown aria-hidden="true" className="h-3.5 w-3.5" />
                    </button>
                  </th>
                ))}
                <th scope="col" className={headerCellClass}>
                  Difference
                </th>
              </tr>
            </thead>
            <tbody>
              {rows.slice(0, shown).map((row) => (
                <tr
                  key={row.projectKey}
                  aria-selected={row.projectKey === selectedKey}
                  onClick={() => onSelect(row.projectKey)}
                  className={`cursor-pointer hover:bg-linen ${row.projectKey === selectedKey ? "bg-pine/10" : ""}`}
                >
                  <td className={cellClass}>
                    <button type="button" onClick={() => onSelect(row.projectKey)} className="text-left font-semibold text-ink">
                      {row.projectName}
                    </button>
                    <p className="text-xs text-graphite">{row.taskCount} completed tasks</p>
                  </td>
                  <td className={cellClass}>
                    <span className="inline-flex items-center gap-2">
                      <BusinessDot color={row.businessColor} />
                      {row.businessName}
                    </span>
                  </td>
                  <td className={cellClass}>{formatHours(row.estimatedHours)}</td>
                  <td className={cellClass}>{formatHours(row.actualHours)}</td>
                  <td className={`${cellClass} font-bold`}>{formatAccuracyPercent(row.accuracyPercent)}</td>
                  <td className={cellClass}>{formatSignedHours(row.differenceHours)}</td>
                </tr>
              ))}
            </tbody>
          </table>
          <ShowMore shown={shown} total={rows.length} onMore={more} />
        </div>
      )}
    </AccuracyPanel>
  );
}

/** Estimated, actual and their difference, side by side. */
function HoursStats({ hours }: { hours: { estimatedHours: number; actualHours: number; differenceHours: number } }) {
  return (
    <div className="mt-2 grid grid-cols-3 gap-3">
      <AccuracyStat label="Estimated" value={formatHours(hours.estimatedHours)} />
      <AccuracyStat label="Actual" value={formatHours(hours.actualHours)} />
      <AccuracyStat label="Difference" value={formatSignedHours(hours.differenceHours)} />
    </div>
  );
}

export function ProjectAccuracyDetail({ project }: { project: ProjectAccuracyRow }) {
  // Every completed task of the project: a long-running one can hold hundreds.
  const { shown, more } = usePagedCount(project.tasks.length);
  return (
    <div className="space-y-4">
      <div>
        <p className="flex items-center gap-2 text-sm text-graphite">
          <BusinessDot color={project.businessColor} />
          {project.businessName}
        </p>
        <h3 className="text-xl font-semibold text-ink">{project.projectName}</h3>
      </div>
      <div className="grid grid-cols-2 gap-3 sm:grid-cols-4">
        <AccuracyStat label="Estimated" value={formatHours(project.estimatedHours)} />
        <AccuracyStat label="Actual" value={formatHours(project.actualHours)} />
        <AccuracyStat label="Difference" value={formatSignedHours(project.differenceHours)} />
        <AccuracyStat label="Accuracy" value={formatAccuracyPercent(project.accuracyPercent)} />
      </div>
      <ul className="space-y-2">
        {project.tasks.slice(0, shown).map((task) => (
          <li key={task.id} className="rounded-lg border border-ink/10 p-3">
            <p className="font-semibold break-words text-ink">{task.title}</p>
            <HoursStats hours={task} />
          </li>
        ))}
      </ul>
      <ShowMore shown={shown} total={project.tasks.length} onMore={more} />
    </div>
  );
}

export const ProjectDetailPanel = memo(function ProjectDetailPanel({ project }: { project: ProjectAccuracyRow | null }) {
  return (
    <AccuracyPanel title="Project Detail" description="Select a completed project to inspect its task breakdown.">
      {project ? (
        // Keyed by project: another project's tasks start again from their first page.
        <ProjectAccuracyDetail key={project.projectKey} project={project} />
      ) : (
        <AccuracyEmptyState title="No project selected." description="Select a completed project once estimate history exists." />
      )}
    </AccuracyPanel>
  );
});

export const TaskAccuracyPanel = memo(function TaskAccuracyPanel({ rows }: { rows: readonly TaskAccuracyRow[] }) {
  // One row per task name across every completed project: grows with the history.
  const { shown, more } = usePagedCount(rows.length);
  return (
    <AccuracyPanel
      title="Task Accuracy"
      description="Repeated completed tasks with at least two instances."
      className={BELOW_THE_FOLD}
    >
      {rows.length === 0 ? (
        <AccuracyEmptyState
          title="Not enough completed tasks yet to establish reliable averages."
          description="Task accuracy appears after the same completed task has at least two estimate/actual records."
        />
      ) : (
        <AccuracyTable
          label="Task Accuracy table"
          columns={["Task", "Avg. Estimated", "Avg. Actual", "Difference", "Accuracy", "Times"]}
        >
          {rows.slice(0, shown).map((row) => (
            <tr key={row.normalizedName}>
              <td className={`${cellClass} font-semibold`}>{row.taskName}</td>
              <td className={cellClass}>{formatHours(row.averageEstimatedHours)}</td>
              <td className={cellClass}>{formatHours(row.averageActualHours)}</td>
              <td className={cellClass}>{formatSignedHours(row.differenceHours)}</td>
              <td className={`${cellClass} font-bold`}>{formatAccuracyPercent(row.accuracyPercent)}</td>
              <td className={cellClass}>{row.timesPerformed}</td>
            </tr>
          ))}
        </AccuracyTable>
      )}
      {rows.length > 0 && <ShowMore shown={shown} total={rows.length} onMore={more} />}
    </AccuracyPanel>
  );
});

export const SimilarProjectsPanel = memo(function SimilarProjectsPanel({ rows }: { rows: readonly SimilarProjectRow[] }) {
  const { shown, more } = usePagedCount(rows.length);
  return (
    <AccuracyPanel
      title="Similar Projects"
      description="Projects sharing task names with the selected project."
      className={BELOW_THE_FOLD}
    >
      {rows.length === 0 ? (
        <AccuracyEmptyState
          title="Similar project comparison will appear once enough completed project history exists."
          description="Select a project after other completed projects share task names with it."
        />
      ) : (
        <ul className="space-y-2">
          {rows.slice(0, shown).map((row) => (
            <li key={row.projectKey} className="rounded-lg border border-ink/10 p-3">
              <div className="flex items-start justify-between gap-3">
                <div className="min-w-0">
                  <p className="font-semibold break-words text-ink">{row.projectName}</p>
                  <p className="text-sm text-graphite">Matching tasks: {row.matchingTasks.join(", ")}</p>
                </div>
                <p className="font-bold text-ink">{formatAccuracyPercent(row.accuracyPercent)}</p>
              </div>
              <HoursStats hours={row} />
            </li>
          ))}
        </ul>
      )}
      {rows.length > 0 && <ShowMore shown={shown} total={rows.length} onMore={more} />}
    </AccuracyPanel>
  );
});

export const HistoricalTrendsPanel = memo(function HistoricalTrendsPanel({
  rows,
  earlyPattern,
}: {
  rows: readonly ProjectAccuracyRow[];
  earlyPattern: boolean;
}) {
  return (
    <AccuracyPanel
      title="Historical Trends"
      description="The last 10 completed projects with estimate and actual hours."
      className={BELOW_THE_FOLD}
    >
      {earlyPattern && (
        <p role="note" className="rounded-lg border border-amber-600/40 bg-amber-50 p-3 text-sm text-amber-900">
          Historical trend is available, but fewer than 5 completed projects means the pattern is still early.
        </p>
      )}
      {rows.length === 0 ? (
        <AccuracyEmptyState
          title="Historical trends will appear after completed estimate history exists."
          description="Complete project tasks with estimate and actual hours to populate the trend table."
        />
      ) : (
        <AccuracyTable label="Historical Trends table" columns={["Project", "Completed Date", "Estimated", "Actual", "Accuracy"]}>
          {rows.map((row) => (
            <tr key={row.projectKey}>
              <td className={`${cellClass} font-semibold`}>{row.projectName}</td>
              <td className={cellClass}>{formatCompletedDate(row.completedAt)}</td>
              <td className={cellClass}>{formatHours(row.estimatedHours)}</td>
              <td className={cellClass}>{formatHours(row.actualHours)}</td>
              <td className={`${cellClass} font-bold`}>{formatAccuracyPercent(row.accuracyPercent)}</td>
            </tr>
          ))}
        </AccuracyTable>
      )}
    </AccuracyPanel>
  );
});
