// Completed work with estimated and actual hours, for the labor accuracy
// figures: six finished projects in each working business (besides the tasks
// the projects seed completes), a legacy group of items without a project,
// repeated task titles that differ only in case and spacing, tasks finished in
// no time (zero actual hours), and completed materials and equipment that
// carry hours but are no tasks. Dates are counted back from the service clock.
import { recordHistory } from "../../history.mjs";
import { BUSINESSES } from "./businesses.mjs";
import { PROJECTS, PROJECT_ITEMS, itemRecord, projectRecord } from "./projects.mjs";

const FINISHED = [
  "Birch Street Porch",
  "Aspen Kitchen Refresh",
  "Juniper Bath Remodel",
  "Spruce Deck Stairs",
  "Poplar Fence Line",
  "Hawthorn Attic Insulation",
];

// [title, estimated, actual]; the same titles recur across projects, written differently.
const TASK_SETS = [
  [
    ["Frame walls", 16, 18],
    ["Hang drywall", 12, 11.5],
    ["Prime and paint", "8.00", "10.25"],
    ["Final inspection", 1, 1],
  ],
  [
    ["frame  walls", 14, 20],
    ["HANG DRYWALL", 10, 10],
    ["Install cabinets", 9.5, "12.00"],
    ["Clean up", 2, 0],
  ],
  [
    ["Demolition", 6, 5],
    ["Rough plumbing", "7.50", 9],
    ["Tile surround", 12, 15.75],
    ["Final Inspection", 1, 2],
  ],
  [
    ["Set footings", 6, 6.5],
    ["Frame stairs", 8, 7],
    ["Install railings", 5, 8],
    ["Clean up", 1.5, 1],
  ],
  [
    ["Set posts", 10, 9],
    ["Hang panels", 12, 16],
    ["Install gate", 3, 3],
    [" frame walls ", 4, 4.25],
  ],
  [
    ["Air seal", 5, 4],
    ["Blow insulation", 6, 6],
    ["Prime and paint", 4, 4.5],
    ["Hang drywall", 3, 0],
  ],
];

export default {
  name: "labor-history",
  seed(store, context) {
    for (const business of store.table(BUSINESSES).where((entry) => !entry.deleted_at && !entry.is_personal)) {
      const customer = store.customers.get(business.customer_id);
      const insertItem = (fields) =>
        store.table(PROJECT_ITEMS).insert(itemRecord({ customer_id: customer.id, business_id: business.id, ...fields }));
      FINISHED.forEach((name, index) => {
        const finishedDaysAgo = 20 + index * 17 + (business.id % 5);
        const project = store.table(PROJECTS).insert(
          projectRecord({
            customer_id: customer.id,
            business_id: business.id,
            name,
            status: "completed",
            start_date: context.date(-finishedDaysAgo - 30),
            estimated_finish: context.date(-finishedDaysAgo),
            job_site_address: `${300 + index * 11} Orchard Way`,
          }),
        );
        recordHistory(
          { store, customer },
          { eventType: "create", objectType: "project", record: project, occurredAt: context.at(-finishedDaysAgo - 30) },
        );
        const tasks = TASK_SETS[(index + business.id) % TASK_SETS.length];
        tasks.forEach(([title, estimated, actual], position) =>
          insertItem({
            project_id: project.id,
            project_name: project.name,
            category: "project_tasks",
            title,
            estimated_hours: estimated,
            actual_hours: actual,
            is_completed: true,
            task_status: "completed",
            position: position + 1,
            updated_at: context.at(-finishedDaysAgo, position),
          }),
        );
        // Finished materials and equipment with hours: never part of the labor figures.
        insertItem({
          project_id: project.id,
          project_name: project.name,
          category: "materials",
          title: "Fasteners",
          estimated_hours: 2,
          actual_hours: 9,
          is_completed: true,
          position: tasks.length + 1,
          updated_at: context.at(-finishedDaysAgo),
        });
        insertItem({
          project_id: project.id,
          project_name: project.name,
          category: "equipment",
          title: "Rental lift",
          estimated_hours: 4,
          actual_hours: 1,
          is_completed: true,
          position: tasks.length + 2,
          updated_at: context.at(-finishedDaysAgo),
        });
      });
      // Legacy work kept under a project name only, grouped by business and that name.
      const legacy = {
        project_id: null,
        project_name: "Garage Shelving (old)",
        category: "project_tasks",
        is_completed: true,
        task_status: "completed",
      };
      insertItem({
        ...legacy,
        title: "Build shelving",
        estimated_hours: 6,
        actual_hours: 7.5,
        position: 1,
        updated_at: context.at(-200),
      });
      insertItem({
        ...legacy,
        title: "Hang drywall",
        estimated_hours: "4.00",
        actual_hours: "4.50",
        position: 2,
        updated_at: context.at(-199),
      });
    }
  },
};
