// Project items (the service calls them field notes): the list by workspace,
// create, change, delete, and the order of one category of a project.
import { HttpError, created, noContent } from "../../http.mjs";
import { MappedList } from "../../slicedJson.mjs";
import { recordHistory } from "../../history.mjs";
import { createRecord, deleteRecord } from "../../records.mjs";
import { scoped, scopedFind } from "../../access.mjs";
import { PROJECTS, PROJECT_ITEMS, PROJECT_SECTIONS, itemRecord } from "../../store/seed/projects.mjs";
import { missingField, t, unprocessable, validationFailure } from "../../validation.mjs";
import { assignedProjectIds } from "../../store/seed/projectMembers.mjs";
import { workedBusinessIds } from "../../shared/businesses.mjs";
import {
  LIST_QUERY,
  PROJECT_WRITE,
  archivedProjectIds,
  byPosition,
  requireVisibleProject,
  isMember,
  liveBusinessIds,
  maySeeProject,
  publicRecord,
  scopedRecords,
} from "../../shared/projectAccess.mjs";

const ITEM_NOT_FOUND = "Project item not found.";

export const BUILT_IN_CATEGORIES = ["project_tasks", "materials", "equipment", "timeline"];

const HOURS = t.hours({ nullable: true });
const ITEM_FIELDS = {
  title: t.string({ required: true, trim: true, max: 255 }),
  notes: t.string({ nullable: true, max: 4000 }),
  estimated_hours: HOURS,
  actual_hours: HOURS,
  item_date: t.date({ nullable: true }),
  item_time: t.time({ nullable: true }),
  is_completed: t.boolean(),
};

const NEW_ITEM = {
  ...ITEM_FIELDS,
  business_id: t.integer({ required: true }),
  // Null for an item of an earlier version's group without a project: an undone deletion brings one back.
  project_id: t.integer({ required: true, nullable: true }),
  project_name: t.string({ trim: true, max: 255 }),
  category: t.string({ required: true, max: 100 }),
};

const ITEM_CHANGES = {
  ...ITEM_FIELDS,
  task_status: t.enum(["not_started", "in_progress", "waiting", "completed"], { nullable: true }),
  predecessor_id: t.integer({ nullable: true }),
  manual_start: t.date({ nullable: true }),
  manual_finish: t.date({ nullable: true }),
  scheduling_mode: t.enum(["manual", "automatic"]),
  apple_event_id: t.string({ nullable: true, max: 1024 }),
  apple_calendar_id: t.string({ nullable: true, max: 1024 }),
  calendar_synced_at: t.datetime({ nullable: true }),
  calendar_sync_error: t.string({ nullable: true, max: 4000 }),
  calendar_sync_hash: t.string({ nullable: true, max: 64 }),
};

/** A category a project can hold: a built-in one, or a custom section of that project. */
export function isProjectCategory(store, projectId, category) {
  if (BUILT_IN_CATEGORIES.includes(category)) return true;
  return (
    store.table(PROJECT_SECTIONS).where((section) => section.project_id === projectId && section.category === category).length > 0
  );
}

export function itemsOf(store, projectId, category) {
  return store
    .table(PROJECT_ITEMS)
    .where((item) => item.project_id === projectId && item.category === category)
    .sort(byPosition);
}

/** The item of the path if the user may see its project; an item without one (an older version's) only administrators of its business. */
function findItem(context) {
  const { store, customer, user } = context;
  const item = scopedFind(store.table(PROJECT_ITEMS), customer, context.params.id, ITEM_NOT_FOUND);
  const project = item.project_id === null ? null : store.table(PROJECTS).get(item.project_id);
  const visible = project
    ? maySeeProject(store, customer, user, project)
    : item.project_id === null && !isMember(user) && workedBusinessIds(store, customer, user).has(item.business_id);
  if (!visible) throw new HttpError(404, ITEM_NOT_FOUND);
  return item;
}

function refuseUnknownCategory(store, projectId, category) {
  if (!isProjectCategory(store, projectId, category)) {
    throw unprocessable(["body", "category"], "Unknown section for this project");
  }
}

/**
 * An item of a group without a project (items of earlier versions, grouped by their project name in
 * one business): the built-in sections only, placed after the group's last item of the section.
 */
function createLegacyItem(context) {
  const { store, customer, input } = context;
  if (!liveBusinessIds(store, customer).has(input.business_id)) throw new HttpError(404, "Business not found.");
  if (!input.project_name) throw validationFailure([missingField(["body", "project_name"])]);
  if (!BUILT_IN_CATEGORIES.includes(input.category))
    throw unprocessable(["body", "category"], "Unknown section for this project");
  const last = scoped(store.table(PROJECT_ITEMS), customer)
    .filter(
      (item) =>
        item.project_id === null &&
        item.business_id === input.business_id &&
        item.project_name === input.project_name &&
        item.category === input.category,
    )
    .sort(byPosition)
    .at(-1);
  return createRecord(
    context,
    PROJECT_ITEMS,
    itemRecord({
      ...input,
      customer_id: customer.id,
      notes: input.notes?.trim() || null,
      is_completed: input.is_completed ?? false,
      position: (last?.position ?? 0) + 1,
      updated_at: store.now().toISOString(),
    }),
    { objectType: "field_note_item" },
  );
}

export const MEMBER_TASK_FIELDS = ["task_status", "actual_hours", "notes"];
export const MEMBER_REFUSAL = "Members can change only the status, actual hours and notes of tasks on their own projects.";
export const READ_ONLY_PROJECT = "This project is complete. Task details are read-only.";

/** A member changes only the status, actual hours and notes of a task of an assigned, open project. */
function refuseMemberChange({ store, user }, item, input) {
  const onOwnProject = item.project_id !== null && assignedProjectIds(store, user).has(item.project_id);
  if (
    !onOwnProject ||
    item.category !== "project_tasks" ||
    Object.keys(input).some((field) => !MEMBER_TASK_FIELDS.includes(field))
  ) {
    throw new HttpError(403, MEMBER_REFUSAL);
  }
  const project = store.table(PROJECTS).get(item.project_id);
  if (project.archived_at || project.status === "completed") throw new HttpError(409, READ_ONLY_PROJECT);
}

export const routes = [
  {
    method: "GET",
    path: "/field-notes",
    role: "employee",
    area: "projects",
    query: LIST_QUERY,
    handler(context) {
      const archived = archivedProjectIds(context.store, context.customer);
      // Only the listed items are sorted: the table holds every customer's. A grown business lists
      // a hundred thousand and more, made public a slice at a time as the answer is written.
      const items = scopedRecords(context, context.store.table(PROJECT_ITEMS).all(), {
        isArchived: (item) => archived.has(item.project_id),
        projectOf: (item) => item.project_id,
      });
      return new MappedList(items.sort(byPosition), publicRecord);
    },
  },
  {
    method: "POST",
    path: "/field-notes",
    ...PROJECT_WRITE,
    body: NEW_ITEM,
    handler(context) {
      const { store, customer, input } = context;
      if (input.project_id === null) return created(publicRecord(createLegacyItem(context)));
      const project = requireVisibleProject(context, input.project_id);
      if (project.business_id !== input.business_id) throw new HttpError(422, "The project belongs to another business.");
      refuseUnknownCategory(store, project.id, input.category);
      const last = itemsOf(store, project.id, input.category).at(-1);
      const item = createRecord(
        context,
        PROJECT_ITEMS,
        itemRecord({
          ...input,
          customer_id: customer.id,
          project_name: project.name,
          notes: input.notes?.trim() || null,
          is_completed: input.is_completed ?? false,
          position: (last?.position ?? 0) + 1,
          updated_at: store.now().toISOString(),
        }),
        { objectType: "field_note_item" },
      );
      return created(publicRecord(item));
    },
  },
  {
    method: "PATCH",
    path: "/field-notes/:id",
    role: "employee",
    area: "projects",
    body: ITEM_CHANGES,
    partial: true,
    handler(context) {
      const { store, input } = context;
      const item = findItem(context);
      if (isMember(context.user)) refuseMemberChange(context, item, input);
      const { scheduling_mode: mode, ...changes } = input;
      if (changes.predecessor_id !== undefined && changes.predecessor_id !== null) {
        const predecessor = store.table(PROJECT_ITEMS).get(changes.predecessor_id);
        if (
          !predecessor ||
          predecessor.customer_id !== item.customer_id ||
          predecessor.project_id !== item.project_id ||
          predecessor.id === item.id
        ) {
          throw unprocessable(["body", "predecessor_id"], "Choose another task of this project");
        }
      }
      if ("notes" in changes) changes.notes = changes.notes?.trim() || null;
      Object.assign(item, changes, { updated_at: store.now().toISOString() });
      if (mode !== undefined) item.is_manually_constrained = mode === "manual";
      // Status and completion agree: a status given alone decides completion.
      if (changes.task_status != null && changes.is_completed === undefined)
        item.is_completed = changes.task_status === "completed";
      if ("is_completed" in changes && changes.task_status === undefined && item.task_status !== null) {
        item.task_status = changes.is_completed
          ? "completed"
          : item.task_status === "completed"
            ? "not_started"
            : item.task_status;
      }
      recordHistory(context, { eventType: "update", objectType: "field_note_item", record: item });
      return publicRecord(item);
    },
  },
  {
    method: "DELETE",
    path: "/field-notes/:id",
    ...PROJECT_WRITE,
    handler(context) {
      const item = deleteRecord(context, PROJECT_ITEMS, findItem(context), { objectType: "field_note_item" });
      for (const follower of context.store.table(PROJECT_ITEMS).where((entry) => entry.predecessor_id === item.id))
        follower.predecessor_id = null;
      return noContent();
    },
  },
  {
    method: "PUT",
    path: "/field-notes/projects/:id/categories/:category/order",
    ...PROJECT_WRITE,
    body: { item_ids: t.list(t.integer(), { required: true, max: 100_000 }) },
    handler(context) {
      const { store, customer, params, input } = context;
      const project = requireVisibleProject(context);
      const category = params.category;
      const current = itemsOf(store, project.id, category);
      const known = new Set(current.map((item) => item.id));
      const asked = input.item_ids;
      if (new Set(asked).size !== asked.length || asked.some((id) => !known.has(id))) {
        throw new HttpError(422, "Every item must belong to this section, once.");
      }
      const listed = new Set(asked);
      const order = [...asked.map((id) => store.table(PROJECT_ITEMS).get(id)), ...current.filter((item) => !listed.has(item.id))];
      order.forEach((item, index) => {
        item.position = index + 1;
      });
      recordHistory(context, {
        eventType: "update",
        objectType: "project",
        record: project,
        summary: `Item order changed: ${project.name}`,
      });
      return scoped(order, customer).map(publicRecord);
    },
  },
];

/**
 * Measurements: POST /__test__/projects/:id/section-load {category, items} appends
 * that many items to one section of the project. Answers the section's item count.
 *
 * Stored values: PATCH /__test__/field-notes/:id {fields} writes the fields as given, past the
 * validation, for a record the service would refuse today (hours beyond the limit, a schedule).
 * Answers the item.
 */
export const testRoutes = [
  {
    method: "PATCH",
    path: "/field-notes/:id",
    body: { fields: t.dict({ required: true }) },
    handler({ store, params, input }) {
      const item = store.table(PROJECT_ITEMS).get(Number(params.id));
      if (!item) throw new HttpError(404, "Project item not found.");
      const { id: _id, customer_id: _customer, ...fields } = input.fields;
      Object.assign(item, fields);
      return publicRecord(item);
    },
  },
  {
    method: "POST",
    path: "/projects/:id/section-load",
    body: {
      category: t.string({ default: "project_tasks", max: 100 }),
      items: t.integer({ default: 2000, min: 1, max: 50_000 }),
    },
    handler({ store, params, input }) {
      const project = store.table(PROJECTS).get(Number(params.id));
      if (!project) throw new HttpError(404, "Project not found.");
      const last = itemsOf(store, project.id, input.category).at(-1)?.position ?? 0;
      const isTask = input.category === "project_tasks";
      for (let index = 1; index <= input.items; index += 1) {
        store.table(PROJECT_ITEMS).insert(
          itemRecord({
            customer_id: project.customer_id,
            business_id: project.business_id,
            project_id: project.id,
            project_name: project.name,
            category: input.category,
            title: `${isTask ? "Task" : "Item"} ${last + index}`,
            estimated_hours: isTask ? 1 + (index % 8) : null,
            notes: index % 10 === 0 ? "Check with the site lead first." : null,
            position: last + index,
            updated_at: store.now().toISOString(),
          }),
        );
      }
      return { items: itemsOf(store, project.id, input.category).length };
    },
  },
];
