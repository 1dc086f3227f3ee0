// The operator console's improvements inbox: the suggestions of every customer
// with the customer's name and the submitter, a status change the customer's
// feedback page then shows, and the deletion of a submission (the customer's
// open count follows). Each change is a change of the customer's record, so it
// leaves a timeline event there, and an entry in the audit trail.
import { HttpError, noContent } from "../../http.mjs";
import { deleteRecord, updateRecord } from "../../records.mjs";
import { NOT_FOUND } from "../../access.mjs";
import { t } from "../../validation.mjs";
import { audited } from "./auditTrail.mjs";
import { IMPROVEMENTS, IMPROVEMENT_STATUSES } from "../../store/seed/feedback.mjs";

const newestFirst = (a, b) => (a.created_at === b.created_at ? b.id - a.id : a.created_at < b.created_at ? 1 : -1);

function inboxEntry(record, customer) {
  const { id, title, description, status, feedback_type, priority, related_module, created_at, submitter_email } = record;
  return {
    id,
    title,
    description: description ?? null,
    customer_name: customer?.name ?? "",
    submitter_email: submitter_email ?? "",
    status,
    feedback_type,
    priority,
    related_module,
    created_at,
  };
}

/**
 * Runs an operator's change of one improvement with its customer; the audit
 * trail records how it ended and the customer's timeline the change itself.
 */
function changeImprovement({ store, user, params }, action, change) {
  const record = store.table(IMPROVEMENTS).get(params.id);
  if (!record) throw new HttpError(404, NOT_FOUND);
  const customer = store.customers.get(record.customer_id);
  return audited(store, { operator: user, action, customer }, () => change(record, { store, customer, user }));
}

export const routes = [
  {
    method: "GET",
    path: "/console/improvements",
    access: "operator",
    handler: ({ store }) =>
      store
        .table(IMPROVEMENTS)
        .all()
        .sort(newestFirst)
        .map((record) => inboxEntry(record, store.customers.get(record.customer_id))),
  },
  {
    method: "PATCH",
    path: "/console/improvements/:id",
    access: "operator",
    body: { status: t.enum(IMPROVEMENT_STATUSES, { required: true }) },
    handler: (context) =>
      changeImprovement(context, "improvement_status", (record, historyContext) => {
        const { status } = context.input;
        if (status !== record.status) {
          updateRecord(
            historyContext,
            record,
            { completed_at: status === "complete" ? context.store.now().toISOString() : null, status },
            { objectType: "feedback_item" },
          );
        }
        return inboxEntry(record, historyContext.customer);
      }),
  },
  {
    method: "DELETE",
    path: "/console/improvements/:id",
    access: "operator",
    handler: (context) =>
      changeImprovement(context, "delete_improvement", (record, historyContext) => {
        deleteRecord(historyContext, IMPROVEMENTS, record, { objectType: "feedback_item" });
        return noContent();
      }),
  },
];
