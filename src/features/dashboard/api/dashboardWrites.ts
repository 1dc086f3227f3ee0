/** The dashboard's writes: its widget layout, and a submitted report marked reviewed. */
import { writeOptions } from "@/records/resourceWrite";
import type { DashboardLayout } from "../lib/dashboardLayout";
import { dashboardLayoutKeys, saveDashboardLayout } from "./dashboardLayoutApi";
import { markReportReviewed, overviewKeys } from "./overviewApi";

export const SAVE_FAILED_MESSAGE = "The dashboard preferences could not be saved. Your previous settings were restored.";

export const dashboardWrites = {
  /** `previous` is what the page shows again when the save is refused. */
  saveLayout: writeOptions({
    write: ({ next }: { next: DashboardLayout; previous: DashboardLayout }) => saveDashboardLayout(next),
    failureText: SAVE_FAILED_MESSAGE,
    // Whatever the reason, the page says that the earlier layout is back.
    explainFailure: () => SAVE_FAILED_MESSAGE,
    storeAnswer: (queryClient, saved) => queryClient.setQueryData(dashboardLayoutKeys.all, saved),
  }),
  markReviewed: writeOptions({
    write: ({ reportId, version }: { reportId: number; version: unknown }) => markReportReviewed(reportId, version),
    failureText: "Review could not be saved. Try again.",
    refreshes: [overviewKeys.reportsPrefix],
  }),
};
