// Subcontractor visits: the days a subcontractor is booked on a project, which
// the calendar and the dashboard's "Subcontractors" list show. Each business
// with active subcontractors and open projects gets one visit a day over this
// week and the days either side of today (a page asks for its own today, which
// may be the service's yesterday or tomorrow), so the dashboard always has one.
// Names are read from the subcontractor and the project when asked.
import { addDays, daysBetween, mondayOf } from "../../shared/dates.mjs";
import { BUSINESSES } from "./businesses.mjs";
import { PROJECTS, SUBCONTRACTORS } from "./projectTables.mjs";

export const SUBCONTRACTOR_SCHEDULES = "subcontractor-schedules";

/** The dates of the visits: Monday of yesterday's week to Sunday of tomorrow's. */
function visitDays(context) {
  const first = mondayOf(context.date(-1));
  const last = addDays(mondayOf(context.date(1)), 6);
  return Array.from({ length: daysBetween(first, last) + 1 }, (_, offset) => addDays(first, offset));
}

export default {
  name: SUBCONTRACTOR_SCHEDULES,
  seed(store, context) {
    const table = store.table(SUBCONTRACTOR_SCHEDULES);
    const days = visitDays(context);
    const businesses = store.table(BUSINESSES).where((business) => !business.is_personal && !business.deleted_at);
    for (const business of businesses) {
      const subcontractors = store
        .table(SUBCONTRACTORS)
        .where((entry) => entry.business_id === business.id && !entry.is_archived && entry.status === "active");
      const projects = store
        .table(PROJECTS)
        .where((project) => project.business_id === business.id && !project.archived_at && project.status !== "completed");
      if (subcontractors.length === 0 || projects.length === 0) continue;
      days.forEach((date, index) => {
        table.insert({
          customer_id: business.customer_id,
          business_id: business.id,
          subcontractor_id: subcontractors[index % subcontractors.length].id,
          project_id: projects[index % projects.length].id,
          scheduled_date: date,
          notes: index % 3 === 0 ? "On site after lunch." : null,
        });
      });
    }
  },
};
