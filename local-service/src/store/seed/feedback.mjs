// The improvement requests customers' users send to the operators: one table,
// each record with its customer and submitter. The console's open counts read it too.
import { SEEDED_CUSTOMERS } from "./customers.mjs";

export const IMPROVEMENTS = "improvements";
/** The states of an improvement request, as its customer's administrators and the operators set them. */
export const IMPROVEMENT_STATUSES = ["new", "planned", "in_progress", "complete"];

// [title, description, type, priority, module, status, archived days ago or null, completed days ago or null]
const SEEDED = [
  [
    "Faster invoice search",
    "Searching invoices by customer name takes too long.\nA filter by amount would help too.",
    "improvement",
    "high",
    "projects",
    "new",
    null,
    null,
  ],
  ["Dark mode for printed estimates", null, "feature", "low", "settings", "planned", null, null],
  ["Calendar week starts on Sunday", "Our crews plan Monday to Sunday.", "ux", "medium", "calendar", "in_progress", null, null],
  [
    "Lead import drops phone numbers",
    "Importing leads from a spreadsheet loses the phone column.",
    "bug",
    "high",
    "leads",
    "complete",
    null,
    -6,
  ],
  [
    "Equipment photos in reports",
    "Attach equipment photos to the end-of-day report.",
    "feature",
    "medium",
    "equipment",
    "new",
    -4,
    null,
  ],
  ["Rename command center lists", null, "ux", "low", "command_center", "complete", -9, -12],
];

function improvementsOf(customerId, context) {
  return SEEDED.map(([title, description, type, priority, module, status, archived, completed], index) => ({
    customer_id: customerId,
    title,
    description,
    feedback_type: type,
    priority,
    related_module: module,
    status,
    archived_at: archived === null ? null : context.at(archived),
    completed_at: completed === null ? null : context.at(completed),
    created_at: context.at(-30 + index),
  }));
}

export default {
  name: IMPROVEMENTS,
  seed(store, context) {
    for (const customer of SEEDED_CUSTOMERS) {
      const submitter = store.usersOf(customer.id).find((user) => !user.is_owner) ?? store.usersOf(customer.id)[0];
      if (!submitter) continue;
      for (const fields of improvementsOf(customer.id, context)) {
        store.table(IMPROVEMENTS).insert({ ...fields, submitted_by: submitter.id, submitter_email: submitter.email });
      }
    }
  },
  grow(store, context, { count, customerId }) {
    const submitter = store.usersOf(customerId)[0];
    const kinds = SEEDED.length;
    for (let index = 0; index < count; index += 1) {
      const [title, description, type, priority, module, status] = SEEDED[index % kinds];
      store.table(IMPROVEMENTS).insert({
        customer_id: customerId,
        title: `${title} ${index + 1}`,
        description,
        feedback_type: type,
        priority,
        related_module: module,
        status,
        archived_at: null,
        completed_at: status === "complete" ? context.at(-index / 24) : null,
        created_at: context.at(-index / 24),
        submitted_by: submitter?.id ?? null,
        submitter_email: submitter?.email ?? "",
      });
    }
  },
};
