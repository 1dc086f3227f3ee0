// The completed history of a customer: every create, update and delete of a
// tracked record leaves one event, which the timeline lists. Routes write such
// records through createRecord, updateRecord and deleteRecord (records.mjs),
// which record the event; a change those do not fit (an event on another
// record, a change spread over several steps) calls recordHistory once itself:
//
//   recordHistory(context, { eventType: "update", objectType: "project", record: project, summary });
//
// `context` is the route's (store, customer, user); seeds pass their own.
export const TIMELINE_EVENTS = "timeline-events";

export const OBJECT_LABELS = {
  business: "Business",
  contact: "Contact",
  lead: "Lead",
  command_center_item: "Operational Procedure",
  field_note_item: "Project Item",
  equipment: "Equipment",
  subcontractor: "Subcontractor",
  supplier: "Supplier",
  project_template: "Project Template",
  project: "Project",
  feedback_item: "Feedback",
  calendar_event: "Calendar",
  company_document: "Company Document",
  document_folder: "Document Folder",
  user_permissions: "User Permissions",
};

export const EVENT_TYPES = ["create", "update", "delete", "note"];
export const CATEGORIES = ["notes", "tasks", "documents", "equipment", "financial", "status_changes", "project_events"];

// The category an event falls in unless the route names one.
const DEFAULT_CATEGORY = {
  equipment: "equipment",
  company_document: "documents",
  document_folder: "documents",
  project: "project_events",
  field_note_item: "project_events",
  calendar_event: "project_events",
  command_center_item: "tasks",
};

const PAST_TENSE = { create: "created", update: "updated", delete: "deleted" };

function titleOf(record) {
  const title = record?.name ?? record?.title ?? record?.full_name;
  return typeof title === "string" && title ? title : `#${record?.id}`;
}

/** The business a record belongs to, as the timeline's badge needs it. */
function businessIdOf(objectType, record) {
  if (objectType === "business") return record.id;
  const id = Number(record?.business_id);
  return Number.isInteger(id) ? id : undefined;
}

/**
 * One event to record. `record` is the tracked record after the change (before
 * it, for a delete); the optional fields override what is told from it.
 * @typedef {object} HistoryEntry
 * @property {"create" | "update" | "delete" | "note"} eventType
 * @property {keyof typeof OBJECT_LABELS} objectType
 * @property {any} record
 * @property {string} [title] the record's name, title or full name by default
 * @property {string} [summary] "<Label> <past tense>: <title>" by default
 * @property {string} [category] by the object type by default
 * @property {string | null} [note]
 * @property {Record<string, unknown>} [metadata] beside the business id
 * @property {string | number | Date} [occurredAt] the service's now by default
 */

/**
 * Records one event and returns it as the timeline shows it.
 * @param {{ store: import("./store/index.mjs").Store, customer: { id: number }, user?: any }} context
 * @param {HistoryEntry} entry
 */
export function recordHistory(
  { store, customer, user = null },
  { eventType, objectType, record, title, summary, category, note = null, metadata = {}, occurredAt },
) {
  if (!EVENT_TYPES.includes(eventType)) throw new Error(`unknown history event type ${eventType}`);
  if (!Object.hasOwn(OBJECT_LABELS, objectType)) throw new Error(`unknown history object type ${objectType}`);
  const objectTitle = title ?? titleOf(record);
  const businessId = businessIdOf(objectType, record);
  const event = store.table(TIMELINE_EVENTS).insert({
    customer_id: customer.id,
    object_type: objectType,
    object_id: record.id,
    object_title: objectTitle,
    event_type: eventType,
    category: category ?? (eventType === "note" ? "notes" : (DEFAULT_CATEGORY[objectType] ?? "status_changes")),
    // One format and precision for every instant: the page orders them as text.
    occurred_at: new Date(occurredAt ?? store.now()).toISOString(),
    author_name: eventType === "note" ? user?.full_name || null : null,
    summary:
      summary ??
      (eventType === "note"
        ? `Note on ${OBJECT_LABELS[objectType]}`
        : `${OBJECT_LABELS[objectType]} ${PAST_TENSE[eventType]}: ${objectTitle}`),
    note,
    event_metadata: { ...(businessId === undefined ? {} : { business_id: businessId }), ...metadata },
  });
  return publicTimelineEvent(event);
}

/** An event as the service answers it (without its customer). */
export function publicTimelineEvent({ customer_id: _customer, ...event }) {
  return event;
}

/** A customer's stored events, newest first (ties: higher id first); answer them through publicTimelineEvent. */
export function historyOf(store, customerId) {
  return store
    .table(TIMELINE_EVENTS)
    .where((event) => event.customer_id === customerId)
    .sort((a, b) => (a.occurred_at === b.occurred_at ? b.id - a.id : a.occurred_at < b.occurred_at ? 1 : -1));
}
