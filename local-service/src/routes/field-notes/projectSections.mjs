// Project sections (titles, visibility and order of item categories): the
// list by workspace, create, change, delete with the count the user saw, and
// the order of a project's sections.
import { randomBytes } from "node:crypto";
import { HttpError, created, noContent } from "../../http.mjs";
import { recordHistory } from "../../history.mjs";
import { scopedFind } from "../../access.mjs";
import { PROJECTS, PROJECT_ITEMS, PROJECT_SECTIONS } from "../../store/seed/projects.mjs";
import { t } from "../../validation.mjs";
import {
  LIST_QUERY,
  PROJECT_WRITE,
  archivedProjectIds,
  byPosition,
  requireVisibleProject,
  publicRecord,
  scopedList,
} from "../../shared/projectAccess.mjs";
import { BUILT_IN_CATEGORIES, isProjectCategory, itemsOf } from "./projectItems.mjs";

const DEFAULT_TITLES = { project_tasks: "Tasks", materials: "Materials", equipment: "Equipment", timeline: "Timeline" };

const NEW_SECTION = {
  project_id: t.integer({ required: true }),
  title: t.string({ required: true, trim: true, max: 255 }),
  category: t.enum(BUILT_IN_CATEGORIES),
  is_visible: t.boolean(),
};

const SECTION_CHANGES = {
  title: t.string({ required: true, trim: true, max: 255 }),
  is_visible: t.boolean(),
};

const sectionsOf = (store, projectId) => store.table(PROJECT_SECTIONS).where((section) => section.project_id === projectId);

/** Section history goes to its project's timeline, where a user looks for it. */
function recordSectionHistory(context, project, eventType, summary) {
  recordHistory(context, { eventType, objectType: "project", record: project, summary });
}

function newCustomCategory(store, projectId) {
  for (;;) {
    const category = `custom_${randomBytes(6).toString("hex")}`;
    if (!isProjectCategory(store, projectId, category)) return category;
  }
}

function findSection(context) {
  const section = scopedFind(context.store.table(PROJECT_SECTIONS), context.customer, context.params.id, "Section not found.");
  return { section, project: requireVisibleProject(context, section.project_id) };
}

export const routes = [
  {
    method: "GET",
    path: "/field-notes/sections",
    role: "employee",
    area: "projects",
    query: LIST_QUERY,
    handler(context) {
      const { store, customer } = context;
      const archived = archivedProjectIds(store, customer);
      const businessOf = new Map(
        store
          .table(PROJECTS)
          .all()
          .map((project) => [project.id, project.business_id]),
      );
      return scopedList(context, store.table(PROJECT_SECTIONS).all().sort(byPosition), {
        businessOf: (section) => businessOf.get(section.project_id),
        isArchived: (section) => archived.has(section.project_id),
        projectOf: (section) => section.project_id,
      });
    },
  },
  {
    method: "POST",
    path: "/field-notes/sections",
    ...PROJECT_WRITE,
    body: NEW_SECTION,
    handler(context) {
      const { store, customer, input } = context;
      const project = requireVisibleProject(context, input.project_id);
      const existing = sectionsOf(store, project.id);
      if (input.category && existing.some((section) => section.category === input.category)) {
        throw new HttpError(409, "This section already has its settings; change them instead.");
      }
      // A new section goes last; built-in categories without a record keep their default places (0 to 3).
      const position = Math.max(BUILT_IN_CATEGORIES.length - 1, ...existing.map((section) => section.position)) + 1;
      const section = store.table(PROJECT_SECTIONS).insert({
        customer_id: customer.id,
        project_id: project.id,
        project_name: project.name,
        category: input.category ?? newCustomCategory(store, project.id),
        title: input.title,
        is_visible: input.is_visible ?? true,
        position: input.category ? BUILT_IN_CATEGORIES.indexOf(input.category) : position,
      });
      recordSectionHistory(context, project, "update", `Section added: ${section.title}`);
      return created(publicRecord(section));
    },
  },
  {
    method: "PATCH",
    path: "/field-notes/sections/:id",
    ...PROJECT_WRITE,
    body: SECTION_CHANGES,
    partial: true,
    handler(context) {
      const { section, project } = findSection(context);
      Object.assign(section, context.input);
      recordSectionHistory(context, project, "update", `Section changed: ${section.title}`);
      return publicRecord(section);
    },
  },
  {
    method: "DELETE",
    path: "/field-notes/sections/:id",
    ...PROJECT_WRITE,
    query: { expected_item_count: t.integer({ required: true, min: 0 }) },
    handler(context) {
      const { store, queryInput } = context;
      const { section, project } = findSection(context);
      if (!section.category.startsWith("custom_")) throw new HttpError(409, "Built-in sections can be hidden, not deleted.");
      const items = itemsOf(store, project.id, section.category);
      if (items.length !== queryInput.expected_item_count) {
        const noun = items.length === 1 ? "item" : "items";
        throw new HttpError(409, `This section now holds ${items.length} ${noun}. Review them before deleting the section.`);
      }
      for (const item of items) store.table(PROJECT_ITEMS).delete(item.id);
      store.table(PROJECT_SECTIONS).delete(section.id);
      recordSectionHistory(context, project, "update", `Section deleted: ${section.title}`);
      return noContent();
    },
  },
  {
    method: "PUT",
    path: "/field-notes/projects/:id/sections/order",
    ...PROJECT_WRITE,
    body: { categories: t.list(t.string({ max: 100 }), { required: true, max: 1000 }) },
    handler(context) {
      const { store, customer, input } = context;
      const project = requireVisibleProject(context);
      const asked = input.categories;
      if (new Set(asked).size !== asked.length || asked.some((category) => !isProjectCategory(store, project.id, category))) {
        throw new HttpError(422, "Every section must belong to this project, once.");
      }
      const records = new Map(sectionsOf(store, project.id).map((section) => [section.category, section]));
      const unlisted = [...records.values()].filter((section) => !asked.includes(section.category)).sort(byPosition);
      const order = [...asked, ...unlisted.map((section) => section.category)];
      order.forEach((category, position) => {
        // A built-in category gets its record the first time its place is stored.
        const section =
          records.get(category) ??
          store.table(PROJECT_SECTIONS).insert({
            customer_id: customer.id,
            project_id: project.id,
            project_name: project.name,
            category,
            title: DEFAULT_TITLES[category],
            is_visible: true,
            position,
          });
        section.position = position;
      });
      recordSectionHistory(context, project, "update", `Section order changed: ${project.name}`);
      return sectionsOf(store, project.id).sort(byPosition).map(publicRecord);
    },
  },
];
