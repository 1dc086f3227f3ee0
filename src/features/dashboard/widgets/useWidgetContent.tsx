// What each visible widget shows: the summary widgets from the shared reads
// keyed by the dashboard's today, and the three widgets with reads of their own.
import type { ReactNode } from "react";
import { useSummaryReads } from "../api/summaryReads";
import { useDashboardToday } from "../hooks/useDashboardToday";
import type { DashboardWidgetId } from "../lib/dashboardWidgets";
import { ClockedInEmployeesWidget } from "./ClockedInEmployeesWidget";
import { LeadFollowUpsWidget } from "./LeadFollowUpsWidget";
import { SubmittedReportsWidget } from "./SubmittedReportsWidget";
import { summaryWidgetContent } from "./SummaryWidgets";

export function useWidgetContent(visibleIds: readonly DashboardWidgetId[]): (id: DashboardWidgetId) => ReactNode {
  const today = useDashboardToday();
  const reads = useSummaryReads(visibleIds, today);
  return (id) => {
    switch (id) {
      case "lead-follow-ups":
        return <LeadFollowUpsWidget today={today} />;
      case "employees-clocked-in":
        return <ClockedInEmployeesWidget />;
      case "submitted-reports":
        return <SubmittedReportsWidget />;
      default:
        return summaryWidgetContent(id, reads, today);
    }
  };
}
