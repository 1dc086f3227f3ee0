// Subcontractor visits as the calendar range and the agenda answer them (the
// `subcontractor_schedules` family), shared by the calendar and the project
// routes: the visits of the businesses the user works in, with the
// subcontractor's and the project's names as they are now.
import { scoped } from "../access.mjs";
import { PROJECTS, SUBCONTRACTORS } from "../store/seed/projectTables.mjs";
import { SUBCONTRACTOR_SCHEDULES } from "../store/seed/subcontractorVisits.mjs";
import { workedBusinessIds } from "./businesses.mjs";

/** The visits from `start` to `end` (dates), by date; a visit of a subcontractor that is gone is left out. */
export function subcontractorVisitsIn(store, customer, user, start, end) {
  const businesses = workedBusinessIds(store, customer, user);
  return scoped(store.table(SUBCONTRACTOR_SCHEDULES), customer)
    .filter((visit) => businesses.has(visit.business_id) && visit.scheduled_date >= start && visit.scheduled_date <= end)
    .flatMap((visit) => {
      const subcontractor = store.table(SUBCONTRACTORS).get(visit.subcontractor_id);
      if (!subcontractor || subcontractor.customer_id !== customer.id) return [];
      const project = visit.project_id === null ? null : store.table(PROJECTS).get(visit.project_id);
      return [
        {
          id: visit.id,
          business_id: visit.business_id,
          project_id: project ? project.id : null,
          subcontractor_id: subcontractor.id,
          subcontractor_name: subcontractor.company_name,
          project_name: project ? project.name : null,
          scheduled_date: visit.scheduled_date,
          notes: visit.notes,
        },
      ];
    })
    .sort((a, b) => a.scheduled_date.localeCompare(b.scheduled_date) || a.id - b.id);
}

/** The project's visits, which a permanent deletion keeps without the project link. */
export function visitsOfProject(store, projectId) {
  return store.table(SUBCONTRACTOR_SCHEDULES).where((visit) => visit.project_id === projectId);
}
