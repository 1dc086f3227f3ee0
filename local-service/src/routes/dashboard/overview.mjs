// The dashboard's overview lists: who is on the clock now (administrators with
// the timekeeping area) and the submitted field reports awaiting the user's
// review (forms area), which the user marks reviewed with the version read.
import { HttpError, noContent } from "../../http.mjs";
import { scoped } from "../../access.mjs";
import { BUSINESSES } from "../../store/seed/businesses.mjs";
import { PROJECTS } from "../../store/seed/projects.mjs";
import { TIME_ENTRIES } from "../../store/seed/timekeeping.mjs";
import { t } from "../../validation.mjs";
import { DEFAULT_ZONE } from "../../shared/dates.mjs";
import { FORMS_AREA, isManager, publicReport } from "../../shared/fieldReports.mjs";
import { workBusinessIds } from "../../shared/businesses.mjs";
import { FIELD_REPORTS } from "../../store/seed/formSchedules.mjs";

const CREW_ACCESS = {
  area: "timekeeping",
  role: "admin",
  refusal: "Only administrators with timekeeping access see who is clocked in.",
};

/** Open shifts in the user's businesses, earliest clock-in first, each in its job site's zone. */
function clockedIn({ store, customer, user }) {
  const businesses = workBusinessIds(store, customer, user);
  return scoped(store.table(TIME_ENTRIES), customer)
    .filter((entry) => entry.clock_out_at === null && businesses.has(entry.business_id))
    .sort((a, b) => a.clock_in_at.localeCompare(b.clock_in_at) || a.id - b.id)
    .map((entry) => {
      const project = entry.project_id ? store.table(PROJECTS).get(entry.project_id) : null;
      const business = store.table(BUSINESSES).get(project?.business_id ?? entry.business_id);
      return {
        id: entry.id,
        employee_name: entry.employee_name,
        clock_in_at: entry.clock_in_at,
        timezone: business?.timezone || DEFAULT_ZONE,
        project_name: project?.name ?? "",
      };
    });
}

/** Submitted reports of live businesses that this manager has not reviewed; none for other users. */
function awaitingReview({ store, customer, user }) {
  if (!isManager(user)) return [];
  const live = new Set(
    scoped(store.table(BUSINESSES), customer)
      .filter((business) => !business.deleted_at)
      .map((business) => business.id),
  );
  return scoped(store.table(FIELD_REPORTS), customer)
    .filter(
      (report) => report.status === "submitted" && live.has(report.business_id) && !(report.reviewed_by ?? []).includes(user.id),
    )
    .sort((a, b) => (b.submitted_at ?? "").localeCompare(a.submitted_at ?? "") || b.id - a.id);
}

function reviewable(context) {
  const report = awaitingReview(context).find((entry) => String(entry.id) === context.params.reportId);
  if (!report) throw new HttpError(404, "Report not found.");
  return report;
}

export const routes = [
  { method: "GET", path: "/overview/employees", ...CREW_ACCESS, handler: clockedIn },
  {
    method: "GET",
    path: "/overview/reports",
    ...FORMS_AREA,
    handler: (context) =>
      awaitingReview(context).map((report) => ({
        id: report.id,
        title: report.definition?.title ?? "Report",
        project_name: context.store.table(PROJECTS).get(report.project_id)?.name ?? "",
        submitter_name: report.submitter_name ?? "",
      })),
  },
  {
    method: "GET",
    path: "/overview/reports/:reportId",
    ...FORMS_AREA,
    handler: (context) => publicReport(reviewable(context)),
  },
  {
    method: "POST",
    path: "/overview/reports/:reportId/review",
    ...FORMS_AREA,
    body: { version: t.any({ required: true }) },
    handler(context) {
      const report = reviewable(context);
      if (String(context.input.version) !== String(report.version)) {
        throw new HttpError(409, "This report changed since you opened it. Close it and open it again.");
      }
      Object.assign(report, {
        reviewed_by: [...(report.reviewed_by ?? []), context.user.id],
        version: report.version + 1,
        updated_at: context.store.now().toISOString(),
      });
      return noContent();
    },
  },
];
