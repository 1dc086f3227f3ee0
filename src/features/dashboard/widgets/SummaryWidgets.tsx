// The contents of the seven summary widgets, from the shared reads. While a
// read loads or after it failed the widgets show their fallbacks; only the
// scheduled-work list says that the agenda failed.
import type { ReactNode } from "react";
import type { SummaryReads } from "../api/summaryReads";
import type { DashboardWidgetId } from "../lib/dashboardWidgets";
import {
  calendarRows,
  commandCenterPriorities,
  equipmentTiles,
  laborTiles,
  projectTiles,
  riskRows,
  scheduledWorkRows,
  subcontractorRows,
  summarizeScheduledWork,
} from "../lib/summaryWidgets";
import { WidgetItemList } from "./WidgetItemList";
import { WidgetMetricGrid } from "./WidgetMetricGrid";

function ScheduledWork({ reads, today }: { reads: SummaryReads; today: string }) {
  const { agenda } = reads;
  if (agenda.isError) {
    return (
      <p role="alert" className="rounded-lg border border-red-200 bg-red-50 p-3 text-sm text-red-700">
        Scheduled project work could not load.
      </p>
    );
  }
  const rows = agenda.data ? scheduledWorkRows(summarizeScheduledWork(agenda.data, today)) : [];
  const emptyText = agenda.data ? "No project work scheduled today." : "Loading scheduled work…";
  return <WidgetItemList label="Scheduled project work" rows={rows} emptyText={emptyText} />;
}

/** The content of a summary widget, or null for the widgets that fetch their own data. */
export function summaryWidgetContent(id: DashboardWidgetId, reads: SummaryReads, today: string): ReactNode {
  const summary = reads.intelligence.data;
  const agenda = reads.agenda.data;
  switch (id) {
    case "project-summary":
      return (
        <div className="space-y-3">
          <WidgetMetricGrid tiles={projectTiles(summary)} />
          <hr className="border-ink/10" />
          <ScheduledWork reads={reads} today={today} />
        </div>
      );
    case "equipment-summary":
      return <WidgetMetricGrid tiles={equipmentTiles(reads.reservations.data, agenda?.upcoming_maintenance, today)} />;
    case "subcontractors-today":
      return <WidgetItemList rows={subcontractorRows(agenda)} emptyText="No subcontractors scheduled today." />;
    case "calendar-today":
      return <WidgetItemList rows={calendarRows(agenda)} emptyText="No calendar items today." />;
    case "command-center-priorities": {
      const { tiles, rows } = commandCenterPriorities(reads.commandCenter.data);
      return (
        <div className="space-y-3">
          <WidgetMetricGrid tiles={tiles} />
          <WidgetItemList rows={rows} emptyText="No focus items currently active." />
        </div>
      );
    }
    case "estimate-snapshot":
      return <WidgetMetricGrid tiles={laborTiles(summary, reads.projects.data, reads.projectItems.data)} />;
    case "upcoming-risks":
      return <WidgetItemList rows={riskRows(summary)} emptyText="No risks found from current records." />;
    default:
      return null;
  }
}
