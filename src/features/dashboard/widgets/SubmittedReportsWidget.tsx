import { useCallback, useState } from "react";
import { useOverviewReports, type OverviewReport } from "../api/overviewApi";
import { joinSubtitle, type WidgetRow } from "../lib/summaryWidgets";
import { FetchedWidgetList } from "./FetchedWidgetList";
import { ReportReviewDialog } from "./ReportReviewDialog";

const TEXTS = {
  failed: "Submitted reports could not load.",
  loading: "Loading submitted reports…",
  empty: "No submitted reports awaiting your review.",
};

export function reportRows(reports: readonly OverviewReport[]): WidgetRow[] {
  return reports.map((report) => ({
    key: String(report.id),
    title: report.title,
    subtitle: joinSubtitle(report.project_name, report.submitter_name),
    to: "",
  }));
}

/** The submitted reports awaiting the user's review; a press opens one for review. */
export function SubmittedReportsWidget() {
  const reports = useOverviewReports();
  const [openId, setOpenId] = useState<number | null>(null);
  const open = useCallback((row: WidgetRow) => setOpenId(Number(row.key)), []);
  return (
    <>
      <FetchedWidgetList query={reports} rowsOf={reportRows} texts={TEXTS} onSelect={open} />
      {openId !== null && <ReportReviewDialog key={openId} reportId={openId} onClose={() => setOpenId(null)} />}
    </>
  );
}
