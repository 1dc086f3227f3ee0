// The contents of the seven summary widgets, from the shared reads. While a
// read loads or after it failed the widgets show their fallbacks; only the
// scheduled-work list says that the agenda failed.
//
// Each widget is drawn from the answers it shows and nothing else, and draws
// again only when one of those answers (or the day) changes: the grid draws
// once per arriving answer, and the figures of the largest answers (every
// project item, every reservation) are not worth computing again for an
// answer they do not read.
import { memo, type ReactNode } from "react";
import type { CalendarRange, EquipmentReservation } from "@/records/calendar";
import type { CommandCenterItem } from "@/records/commandCenter";
import type { Project, ProjectItem } from "@/records/projects";
import type { IntelligenceSummary } from "@/records/intelligence";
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

type Agenda = CalendarRange | undefined;
type Summary = IntelligenceSummary | undefined;

function ScheduledWork({ agenda, agendaFailed, today }: { agenda: Agenda; agendaFailed: boolean; today: string }) {
  if (agendaFailed) {
    return (
      <p role="alert" className="rounded-lg border border-red-200 bg-red-50 p-3 text-sm text-red-700">
        Scheduled project work could not load.
      </p>
    );
  }
  const rows = agenda ? scheduledWorkRows(summarizeScheduledWork(agenda, today)) : [];
  const emptyText = agenda ? "No project work scheduled today." : "Loading scheduled work…";
  return <WidgetItemList label="Scheduled project work" rows={rows} emptyText={emptyText} />;
}

const ProjectSummary = memo(function ProjectSummary(props: {
  summary: Summary;
  agenda: Agenda;
  agendaFailed: boolean;
  today: string;
}) {
  return (
    <div className="space-y-3">
      <WidgetMetricGrid tiles={projectTiles(props.summary)} />
      <hr className="border-ink/10" />
      <ScheduledWork agenda={props.agenda} agendaFailed={props.agendaFailed} today={props.today} />
    </div>
  );
});

const EquipmentSummary = memo(function EquipmentSummary(props: {
  reservations: readonly EquipmentReservation[] | undefined;
  agenda: Agenda;
  today: string;
}) {
  return <WidgetMetricGrid tiles={equipmentTiles(props.reservations, props.agenda?.upcoming_maintenance, props.today)} />;
});

const SubcontractorsToday = memo(function SubcontractorsToday({ agenda }: { agenda: Agenda }) {
  return <WidgetItemList rows={subcontractorRows(agenda)} emptyText="No subcontractors scheduled today." />;
});

const CalendarToday = memo(function CalendarToday({ agenda }: { agenda: Agenda }) {
  return <WidgetItemList rows={calendarRows(agenda)} emptyText="No calendar items today." />;
});

const CommandCenterPriorities = memo(function CommandCenterPriorities({
  items,
}: {
  items: readonly CommandCenterItem[] | undefined;
}) {
  const { tiles, rows } = commandCenterPriorities(items);
  return (
    <div className="space-y-3">
      <WidgetMetricGrid tiles={tiles} />
      <WidgetItemList rows={rows} emptyText="No focus items currently active." />
    </div>
  );
});

const EstimateSnapshot = memo(function EstimateSnapshot(props: {
  summary: Summary;
  projects: readonly Project[] | undefined;
  items: readonly ProjectItem[] | undefined;
}) {
  return <WidgetMetricGrid tiles={laborTiles(props.summary, props.projects, props.items)} />;
});

const UpcomingRisks = memo(function UpcomingRisks({ summary }: { summary: Summary }) {
  return <WidgetItemList rows={riskRows(summary)} emptyText="No risks found from current records." />;
});

/** The content of a summary widget, or null for the widgets that fetch their own data. */
export function summaryWidgetContent(id: DashboardWidgetId, reads: SummaryReads, today: string): ReactNode {
  const summary = reads.intelligence.data;
  const agenda = reads.agenda.data;
  switch (id) {
    case "project-summary":
      return <ProjectSummary summary={summary} agenda={agenda} agendaFailed={reads.agenda.isError} today={today} />;
    case "equipment-summary":
      return <EquipmentSummary reservations={reads.reservations.data} agenda={agenda} today={today} />;
    case "subcontractors-today":
      return <SubcontractorsToday agenda={agenda} />;
    case "calendar-today":
      return <CalendarToday agenda={agenda} />;
    case "command-center-priorities":
      return <CommandCenterPriorities items={reads.commandCenter.data} />;
    case "estimate-snapshot":
      return <EstimateSnapshot summary={summary} projects={reads.projects.data} items={reads.projectItems.data} />;
    case "upcoming-risks":
      return <UpcomingRisks summary={summary} />;
    default:
      return null;
  }
}
