// The completed history: one page of the customer's events, newest first, and
// notes that users add to the history of one of their records.
import { scoped } from "../../access.mjs";
import { created, HttpError } from "../../http.mjs";
import { CATEGORIES, historyOf, OBJECT_LABELS, publicTimelineEvent, recordHistory } from "../../history.mjs";
import { BUSINESSES } from "../../store/seed/businesses.mjs";
import { COMMAND_CENTER_ITEMS } from "../../store/seed/commandCenter.mjs";
import { CONTACTS } from "../../store/seed/contacts.mjs";
import { EQUIPMENT } from "../../store/seed/equipment.mjs";
import { PROJECT_ITEMS, PROJECT_TEMPLATES, PROJECTS, SUBCONTRACTORS } from "../../store/seed/projects.mjs";
import { seedContext } from "../../store/seed/context.mjs";
import timelineSeed from "../../store/seed/timeline.mjs";
import { t } from "../../validation.mjs";
import { workedBusinessIds } from "../../shared/businesses.mjs";
import { maySeeProject } from "../../shared/projectAccess.mjs";

const AREA = { role: "employee", area: "timeline", refusal: "Your Owner has not granted access to the timeline." };
export const MAX_PAGE = 200;

/** The records a note may be added to, and where they are kept. */
const NOTE_TABLES = {
  business: BUSINESSES,
  contact: CONTACTS,
  command_center_item: COMMAND_CENTER_ITEMS,
  field_note_item: PROJECT_ITEMS,
  equipment: EQUIPMENT,
  subcontractor: SUBCONTRACTORS,
  project_template: PROJECT_TEMPLATES,
  project: PROJECTS,
};

const PAGE_QUERY = {
  object_type: t.enum(Object.keys(OBJECT_LABELS)),
  object_id: t.integer({ min: 1 }),
  category: t.enum(CATEGORIES),
  limit: t.integer({ min: 1, max: MAX_PAGE, default: 50 }),
  offset: t.integer({ min: 0, default: 0 }),
};

const NOTE = {
  object_type: t.enum(Object.keys(NOTE_TABLES), { required: true }),
  object_id: t.integer({ required: true, min: 1 }),
  note: t.string({ required: true, trim: true, max: 8000 }),
};

/** Whether the user may see the record a note is for: of a business they work in, of a project they may see, or their own. */
function maySee({ store, customer, user }, objectType, record) {
  const businesses = workedBusinessIds(store, customer, user);
  const project =
    objectType === "project"
      ? record
      : objectType === "field_note_item" && record.project_id !== null
        ? store.table(PROJECTS).get(record.project_id)
        : null;
  if (project) return maySeeProject(store, customer, user, project);
  if (objectType === "business") return businesses.has(record.id);
  if (Array.isArray(record.business_ids))
    return record.owner_user_id === user.id || record.business_ids.some((id) => businesses.has(id));
  if (record.business_id === null && "owner_user_id" in record) return record.owner_user_id === user.id;
  return businesses.has(record.business_id);
}

function titleOf(record) {
  return record.name ?? record.title ?? record.company_name ?? `#${record.id}`;
}

export const routes = [
  {
    method: "GET",
    path: "/timeline/page",
    ...AREA,
    query: PAGE_QUERY,
    handler({ store, customer, queryInput }) {
      const { object_type: objectType, object_id: objectId, category, limit, offset } = queryInput;
      const matching = historyOf(store, customer.id).filter(
        (event) =>
          (objectType === undefined || event.object_type === objectType) &&
          (objectId === undefined || event.object_id === objectId) &&
          (category === undefined || event.category === category),
      );
      return {
        items: matching.slice(offset, offset + limit).map(publicTimelineEvent),
        offset,
        has_more: offset + limit < matching.length,
        total: matching.length,
      };
    },
  },
  {
    method: "POST",
    path: "/timeline/notes",
    ...AREA,
    body: NOTE,
    handler(context) {
      const { store, customer, input } = context;
      const record = scoped(store.table(NOTE_TABLES[input.object_type]), customer).find(
        (entry) => entry.id === input.object_id && !entry.deleted_at,
      );
      if (!record || !maySee(context, input.object_type, record)) {
        throw new HttpError(404, `${OBJECT_LABELS[input.object_type]} #${input.object_id} not found.`);
      }
      return created(
        recordHistory(context, {
          eventType: "note",
          objectType: input.object_type,
          record,
          title: titleOf(record),
          note: input.note,
        }),
      );
    },
  },
];

export const testRoutes = [
  // {count, customer_id?}: adds `count` history events, newest now and then every half hour back, for the timeline benchmark.
  {
    method: "POST",
    path: "/timeline/grow",
    body: { count: t.integer({ required: true, min: 1, max: 100_000 }), customer_id: t.integer({ default: 1 }) },
    handler({ store, input }) {
      if (!store.customers.get(input.customer_id)) throw new HttpError(404, "No such customer.");
      timelineSeed.grow(store, seedContext(store.now()), { count: input.count, customerId: input.customer_id });
      return { total: historyOf(store, input.customer_id).length };
    },
  },
];
