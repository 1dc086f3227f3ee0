// Improvement requests: every member sends them to the operators; the
// customer's administrators list, edit, complete, archive, restore and delete
// them for good. Each write leaves one timeline event.
import { publicRecord, scopedFind } from "../../access.mjs";
import { created, noContent } from "../../http.mjs";
import { createRecord, deleteRecord, updateRecord } from "../../records.mjs";
import feedbackSeed, { IMPROVEMENTS, IMPROVEMENT_STATUSES } from "../../store/seed/feedback.mjs";
import { seedContext } from "../../store/seed/context.mjs";
import { t } from "../../validation.mjs";

export const FEEDBACK_TYPES = ["feature", "improvement", "bug", "ux"];
export const PRIORITIES = ["low", "medium", "high"];
export const MODULES = [
  "overview",
  "calendar",
  "command_center",
  "leads",
  "projects",
  "contacts",
  "equipment",
  "labor_accuracy",
  "intelligence",
  "settings",
  "authentication",
  "other",
];

const ADMINS = { role: "admin", area: "feedback", refusal: "Only administrators can manage improvements." };
const TEXT = {
  title: t.string({ required: true, trim: true, min: 1, max: 255 }),
  description: t.string({ nullable: true, trim: true, max: 8000 }),
  feedback_type: t.enum(FEEDBACK_TYPES),
  priority: t.enum(PRIORITIES),
  related_module: t.enum(MODULES),
};
const CHANGES = { ...TEXT, status: t.enum(IMPROVEMENT_STATUSES) };

/** An improvement as the customer's pages see it (no customer, no submitter). */
function improvement(record) {
  const { submitted_by: _by, submitter_email: _email, ...rest } = publicRecord(record);
  return rest;
}

const blankToNull = (text) => (typeof text === "string" && text !== "" ? text : null);

function findImprovement(context) {
  return scopedFind(context.store.table(IMPROVEMENTS), context.customer, context.params.id);
}

const HISTORY = { objectType: "feedback_item" };

export const routes = [
  {
    method: "POST",
    path: "/feedback/submit",
    role: "employee",
    area: "feedback",
    body: TEXT,
    handler(context) {
      const { store, customer, user, input } = context;
      const record = createRecord(
        context,
        IMPROVEMENTS,
        {
          customer_id: customer.id,
          title: input.title,
          description: blankToNull(input.description),
          feedback_type: input.feedback_type ?? "feature",
          priority: input.priority ?? "medium",
          related_module: input.related_module ?? "other",
          status: "new",
          archived_at: null,
          completed_at: null,
          created_at: store.now().toISOString(),
          submitted_by: user.id,
          submitter_email: user.email,
        },
        HISTORY,
      );
      return created(improvement(record));
    },
  },
  {
    method: "GET",
    path: "/feedback",
    ...ADMINS,
    query: { include_archived: t.boolean() },
    handler({ store, customer, queryInput }) {
      const withArchived = queryInput.include_archived === true;
      return store
        .table(IMPROVEMENTS)
        .where((record) => record.customer_id === customer.id && (withArchived || !record.archived_at))
        .sort((a, b) => (a.created_at === b.created_at ? b.id - a.id : a.created_at < b.created_at ? 1 : -1))
        .map(improvement);
    },
  },
  {
    method: "PATCH",
    path: "/feedback/:id",
    ...ADMINS,
    body: CHANGES,
    partial: true,
    handler(context) {
      const record = findImprovement(context);
      const { description, status, ...changes } = context.input;
      if (Object.hasOwn(context.input, "description")) changes.description = blankToNull(description);
      if (status !== undefined && status !== record.status) {
        Object.assign(changes, { completed_at: status === "complete" ? context.store.now().toISOString() : null, status });
      }
      updateRecord(context, record, changes, HISTORY);
      return improvement(record);
    },
  },
  {
    method: "DELETE",
    path: "/feedback/:id",
    ...ADMINS,
    handler(context) {
      const record = findImprovement(context);
      updateRecord(
        context,
        record,
        { archived_at: record.archived_at ?? context.store.now().toISOString() },
        { ...HISTORY, summary: `Feedback archived: ${record.title}` },
      );
      return improvement(record);
    },
  },
  {
    method: "POST",
    path: "/feedback/:id/restore",
    ...ADMINS,
    handler(context) {
      const record = findImprovement(context);
      updateRecord(context, record, { archived_at: null }, { ...HISTORY, summary: `Feedback restored: ${record.title}` });
      return improvement(record);
    },
  },
  {
    method: "DELETE",
    path: "/feedback/:id/permanent",
    ...ADMINS,
    handler(context) {
      const record = findImprovement(context);
      deleteRecord(context, IMPROVEMENTS, record, HISTORY);
      return noContent();
    },
  },
];

export const testRoutes = [
  // Adds {count} improvements to a customer ({customer_id}, the demo customer by default), for measurements.
  {
    method: "POST",
    path: "/feedback/grow",
    body: { count: t.integer({ required: true, min: 1, max: 20000 }), customer_id: t.integer({ min: 1 }) },
    handler({ store, input }) {
      feedbackSeed.grow(store, seedContext(store.now()), { count: input.count, customerId: input.customer_id ?? 1 });
      return { count: input.count };
    },
  },
];
