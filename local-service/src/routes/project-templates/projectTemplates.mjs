// Project templates: the library list and its edits (templates, their tasks,
// archive, restore, permanent deletion, duplicates), projects made from a
// template, and templates made from a project. System starters are read-only.
import { scoped, scopedFind } from "../../access.mjs";
import { HttpError, created, noContent } from "../../http.mjs";
import { recordHistory } from "../../history.mjs";
import { createRecord, deleteRecord, updateRecord } from "../../records.mjs";
import {
  PROJECTS,
  PROJECT_ITEMS,
  PROJECT_SECTIONS,
  PROJECT_TEMPLATES,
  TEMPLATE_TASK_IDS,
  itemRecord,
  projectRecord,
} from "../../store/seed/projects.mjs";
import { MAX_TASK_HOURS, t } from "../../validation.mjs";
import {
  LIST_QUERY,
  PROJECT_WRITE,
  isMember,
  liveBusinessIds,
  publicRecord,
  requireVisibleProject,
  scopedList,
} from "../../shared/projectAccess.mjs";
import { hasAreaAccess } from "../../permissions.mjs";
import { workedBusinessIds } from "../../shared/businesses.mjs";

const BASE_SECTION_TITLES = { project_tasks: "Tasks", materials: "Materials", equipment: "Equipment", timeline: "Timeline" };
const NAME = t.string({ required: true, trim: true, max: 255 });
const LONG_TEXT = t.string({ nullable: true, trim: true, max: 4000 });
const TEMPLATE_AREA = { role: "employee", area: "project_templates" };
const STARTER_READ_ONLY = "System starters are read-only. Duplicate the starter to customize it.";
const ARCHIVED_READ_ONLY = "Archived templates are read-only until restored.";
const NOT_FOUND = "Template not found.";
const TEMPLATE_HISTORY = { objectType: "project_template" };

/** Hours as a number or decimal text, 0 to MAX_TASK_HOURS; kept as sent, so a re-created task gets back exactly its value. */
const HOURS = t.any({
  nullable: true,
  refine: (value) => {
    const number = typeof value === "string" && value.trim() !== "" ? Number(value) : value;
    return typeof number === "number" && Number.isFinite(number) && number >= 0 && number <= MAX_TASK_HOURS
      ? null
      : `Estimated hours must be a number from 0 to ${MAX_TASK_HOURS.toLocaleString("en-US")}`;
  },
});
const CATEGORY = t.string({
  required: true,
  refine: (value) =>
    Object.hasOwn(BASE_SECTION_TITLES, value) || /^custom_[a-z0-9_]+$/.test(value) ? null : "Unknown template section",
});
const TASK_FIELDS = { title: NAME, notes: LONG_TEXT, estimated_hours: HOURS, default_checked: t.boolean() };

/** The customer's template of the path's id in a business the user works in; archived ones only when `archived` allows. */
function findTemplate(context, { archived = false, id = context.params.id } = {}) {
  const { store, customer, user } = context;
  const template = scopedFind(store.table(PROJECT_TEMPLATES), customer, id, NOT_FOUND);
  if (!workedBusinessIds(store, customer, user).has(template.business_id)) throw new HttpError(404, NOT_FOUND);
  if (template.archived_at && !archived) throw new HttpError(404, NOT_FOUND);
  return template;
}

/** A template the user may change: not a starter, not archived unless `archived` allows. */
function findWritableTemplate(context, options = {}) {
  const template = findTemplate(context, { archived: true, ...options });
  if (template.is_system) throw new HttpError(403, STARTER_READ_ONLY);
  if (template.archived_at && !options.archived) throw new HttpError(409, ARCHIVED_READ_ONLY);
  return template;
}

/** The task of the path's id with its section and template (task ids are unique across templates). */
function findTask(context) {
  const { store, customer, user } = context;
  const id = Number(context.params.taskId);
  // Only the templates of the businesses the user works in: another's task is not there for them.
  const businesses = workedBusinessIds(store, customer, user);
  const templates = scoped(store.table(PROJECT_TEMPLATES), customer).filter((template) => businesses.has(template.business_id));
  for (const template of templates) {
    for (const section of template.sections) {
      const task = section.tasks.find((entry) => entry.id === id);
      if (task) return { template: findWritableTemplate(context, { id: template.id }), section, task };
    }
  }
  throw new HttpError(404, "Template task not found.");
}

const newTaskId = (store) => store.table(TEMPLATE_TASK_IDS).insert({}).id;

/** Positions 1, 2, … in the order the tasks stand. */
function renumber(section) {
  section.tasks.forEach((task, index) => (task.position = index + 1));
}

/** A task put in its section: at the given position (1-based) when there is one, else last. */
function placeTask(store, template, input) {
  let section = template.sections.find((entry) => entry.category === input.category);
  if (!section) {
    section = { category: input.category, title: BASE_SECTION_TITLES[input.category] ?? input.category, tasks: [] };
    template.sections.push(section);
  }
  const task = {
    id: newTaskId(store),
    category: input.category,
    title: input.title,
    notes: input.notes || null,
    estimated_hours: input.estimated_hours ?? null,
    default_checked: input.default_checked ?? false,
    position: 0,
  };
  const at =
    input.position === undefined ? section.tasks.length : Math.min(Math.max(input.position - 1, 0), section.tasks.length);
  section.tasks.splice(at, 0, task);
  renumber(section);
  return task;
}

/** A copy of a template (a starter's copy is an ordinary template of the same business). */
function duplicateOf(store, customer, template) {
  return store.table(PROJECT_TEMPLATES).insert({
    ...structuredClone(template),
    id: undefined,
    customer_id: customer.id,
    name: `${template.name} (Copy)`.slice(0, 255),
    is_system: false,
    is_archived: false,
    archived_at: null,
    sections: template.sections.map((section) => ({
      ...section,
      tasks: section.tasks.map((task) => ({ ...task, id: newTaskId(store) })),
    })),
  });
}

/** A new project with the template's sections and tasks as its items. */
function projectFromTemplate(context, template, name) {
  const { store, customer } = context;
  const project = store.table(PROJECTS).insert(
    projectRecord({
      customer_id: customer.id,
      business_id: template.business_id,
      name,
      description: template.description,
      notes: template.notes,
    }),
  );
  template.sections.forEach((section, sectionIndex) => {
    if (BASE_SECTION_TITLES[section.category] !== section.title) {
      store.table(PROJECT_SECTIONS).insert({
        customer_id: customer.id,
        project_id: project.id,
        project_name: name,
        category: section.category,
        title: section.title,
        is_visible: true,
        position: sectionIndex,
      });
    }
    for (const task of section.tasks) {
      store.table(PROJECT_ITEMS).insert(
        itemRecord({
          customer_id: customer.id,
          business_id: project.business_id,
          project_id: project.id,
          project_name: name,
          category: section.category,
          title: task.title,
          notes: task.notes,
          estimated_hours: section.category === "project_tasks" ? task.estimated_hours : null,
          is_completed: task.default_checked,
          position: task.position,
          updated_at: store.now().toISOString(),
        }),
      );
    }
  });
  return project;
}

/** A template of the project's items other than its timeline, grouped by section. */
function templateFromProject(context, project, name) {
  const { store, customer } = context;
  const items = store.table(PROJECT_ITEMS).where((item) => item.project_id === project.id && item.category !== "timeline");
  const titleOf = (category) =>
    store.table(PROJECT_SECTIONS).where((section) => section.project_id === project.id && section.category === category)[0]
      ?.title ??
    BASE_SECTION_TITLES[category] ??
    category;
  return store.table(PROJECT_TEMPLATES).insert({
    customer_id: customer.id,
    business_id: project.business_id,
    name,
    description: project.description,
    notes: project.notes,
    operating_procedure_links: null,
    is_system: false,
    is_archived: false,
    archived_at: null,
    sections: [...new Set(items.map((item) => item.category))].map((category) => ({
      category,
      title: titleOf(category),
      tasks: items
        .filter((item) => item.category === category)
        .map((item, index) => ({
          id: store.table(TEMPLATE_TASK_IDS).insert({}).id,
          category,
          title: item.title,
          notes: item.notes,
          estimated_hours: item.estimated_hours,
          default_checked: false,
          position: index + 1,
        })),
    })),
  });
}

export const routes = [
  {
    method: "GET",
    path: "/project-templates",
    // Administrators read the list in the new-project dialog, whatever their areas; members only on
    // the templates page, with its area.
    role: "employee",
    area: null,
    query: LIST_QUERY,
    handler: (context) =>
      isMember(context.user) && !hasAreaAccess(context.user, "project_templates")
        ? []
        : scopedList(context, context.store.table(PROJECT_TEMPLATES)),
  },
  {
    method: "POST",
    path: "/project-templates",
    ...TEMPLATE_AREA,
    body: { business_id: t.integer({ required: true }), name: NAME, description: LONG_TEXT, notes: LONG_TEXT },
    handler(context) {
      const { store, customer, input } = context;
      if (!workedBusinessIds(store, customer, context.user).has(input.business_id))
        throw new HttpError(404, "Business not found.");
      const template = createRecord(
        context,
        PROJECT_TEMPLATES,
        {
          customer_id: customer.id,
          business_id: input.business_id,
          name: input.name,
          description: input.description || null,
          notes: input.notes || null,
          operating_procedure_links: null,
          is_system: false,
          is_archived: false,
          archived_at: null,
          sections: [],
        },
        TEMPLATE_HISTORY,
      );
      return created(publicRecord(template));
    },
  },
  {
    method: "PATCH",
    path: "/project-templates/tasks/:taskId",
    ...TEMPLATE_AREA,
    body: TASK_FIELDS,
    partial: true,
    handler(context) {
      const { template, task } = findTask(context);
      const { input } = context;
      Object.assign(task, input, "notes" in input ? { notes: input.notes || null } : {});
      recordHistory(context, { eventType: "update", objectType: "project_template", record: template });
      return task;
    },
  },
  {
    method: "DELETE",
    path: "/project-templates/tasks/:taskId",
    ...TEMPLATE_AREA,
    handler(context) {
      const { template, section, task } = findTask(context);
      section.tasks.splice(section.tasks.indexOf(task), 1);
      renumber(section);
      recordHistory(context, { eventType: "update", objectType: "project_template", record: template });
      return noContent();
    },
  },
  {
    method: "PATCH",
    path: "/project-templates/:id",
    ...TEMPLATE_AREA,
    body: { name: NAME, description: LONG_TEXT, notes: LONG_TEXT, operating_procedure_links: LONG_TEXT },
    partial: true,
    handler(context) {
      const changes = Object.fromEntries(
        Object.entries(context.input).map(([field, value]) => [field, field === "name" ? value : value || null]),
      );
      const template = updateRecord(context, findWritableTemplate(context), changes, TEMPLATE_HISTORY);
      return publicRecord(template);
    },
  },
  {
    method: "DELETE",
    path: "/project-templates/:id/permanent",
    ...TEMPLATE_AREA,
    handler(context) {
      deleteRecord(context, PROJECT_TEMPLATES, findWritableTemplate(context, { archived: true }), TEMPLATE_HISTORY);
      return noContent();
    },
  },
  {
    method: "DELETE",
    path: "/project-templates/:id",
    ...TEMPLATE_AREA,
    handler(context) {
      updateRecord(
        context,
        findWritableTemplate(context),
        { is_archived: true, archived_at: context.store.now().toISOString() },
        TEMPLATE_HISTORY,
      );
      return noContent();
    },
  },
  {
    method: "POST",
    path: "/project-templates/:id/restore",
    ...TEMPLATE_AREA,
    handler(context) {
      updateRecord(
        context,
        findWritableTemplate(context, { archived: true }),
        { is_archived: false, archived_at: null },
        TEMPLATE_HISTORY,
      );
      return noContent();
    },
  },
  {
    method: "POST",
    path: "/project-templates/:id/duplicate",
    ...TEMPLATE_AREA,
    handler(context) {
      const copy = duplicateOf(context.store, context.customer, findTemplate(context));
      recordHistory(context, { eventType: "create", objectType: "project_template", record: copy });
      return created(publicRecord(copy));
    },
  },
  {
    method: "POST",
    path: "/project-templates/:id/tasks",
    ...TEMPLATE_AREA,
    body: { category: CATEGORY, ...TASK_FIELDS, title: NAME, position: t.integer({ min: 1 }) },
    handler(context) {
      const template = findWritableTemplate(context);
      const task = placeTask(context.store, template, context.input);
      recordHistory(context, { eventType: "update", objectType: "project_template", record: template });
      return created(task);
    },
  },
  {
    method: "POST",
    path: "/project-templates/:id/create-project",
    ...PROJECT_WRITE,
    body: { name: NAME },
    handler(context) {
      const project = projectFromTemplate(context, findTemplate(context), context.input.name);
      recordHistory(context, { eventType: "create", objectType: "project", record: project });
      return created(publicRecord(project));
    },
  },
  {
    method: "POST",
    path: "/project-templates/from-project",
    ...PROJECT_WRITE,
    body: { project_id: t.integer({ required: true }), name: NAME },
    handler(context) {
      const template = templateFromProject(context, requireVisibleProject(context, context.input.project_id), context.input.name);
      recordHistory(context, { eventType: "create", objectType: "project_template", record: template });
      return created(publicRecord(template));
    },
  },
];

const LOAD_SECTIONS = [
  ["project_tasks", "Tasks"],
  ["materials", "Materials"],
  ["equipment", "Equipment"],
  ["custom_punch_list", "Punch List"],
];

/**
 * Measurements: POST /__test__/project-templates/load {customer_id, business_id, templates, tasks}
 * adds that many templates to the business, each with `tasks` tasks spread
 * over four sections (every third estimate as decimal text).
 */
export const testRoutes = [
  {
    method: "POST",
    path: "/project-templates/load",
    body: {
      customer_id: t.integer({ default: 1, min: 1 }),
      business_id: t.integer({ required: true }),
      templates: t.integer({ default: 300, min: 1, max: 5_000 }),
      tasks: t.integer({ default: 40, min: 0, max: 500 }),
    },
    handler({ store, input }) {
      const customer = store.customers.get(input.customer_id);
      if (!customer || !liveBusinessIds(store, customer).has(input.business_id)) throw new HttpError(404, "Business not found.");
      for (let index = 1; index <= input.templates; index += 1) {
        const sections = LOAD_SECTIONS.map(([category, title]) => ({ category, title, tasks: [] }));
        for (let number = 0; number < input.tasks; number += 1) {
          const section = sections[number % sections.length];
          const hours = 0.25 * ((number % 32) + 1);
          section.tasks.push({
            id: newTaskId(store),
            category: section.category,
            title: `${section.title} step ${number + 1}`,
            notes: number % 5 === 0 ? "Check with the owner first" : null,
            estimated_hours: number % 3 === 0 ? hours.toFixed(2) : hours,
            default_checked: number % 4 === 0,
            position: section.tasks.length + 1,
          });
        }
        store.table(PROJECT_TEMPLATES).insert({
          customer_id: customer.id,
          business_id: input.business_id,
          name: `Load Template ${String(index).padStart(4, "0")}`,
          description: index % 2 === 0 ? "A measured template." : null,
          notes: null,
          operating_procedure_links: null,
          is_system: false,
          is_archived: false,
          archived_at: null,
          sections,
        });
      }
      return { templates: input.templates };
    },
  },
];
