// Project templates: the library list, projects made from a template, and
// templates made from a project.
import { scopedFind } from "../../access.mjs";
import { HttpError, created } from "../../http.mjs";
import { recordHistory } from "../../history.mjs";
import {
  PROJECTS,
  PROJECT_ITEMS,
  PROJECT_SECTIONS,
  PROJECT_TEMPLATES,
  TEMPLATE_TASK_IDS,
  itemRecord,
  projectRecord,
} from "../../store/seed/projects.mjs";
import { t } from "../../validation.mjs";
import { LIST_QUERY, PROJECT_WRITE, findProject, liveBusinessIds, publicRecord, scopedList } from "../field-notes/projectAccess.mjs";

const BASE_SECTION_TITLES = { project_tasks: "Tasks", materials: "Materials", equipment: "Equipment", timeline: "Timeline" };
const NAME = t.string({ required: true, trim: true, max: 255 });

function findTemplate(context) {
  const { store, customer, params } = context;
  const template = scopedFind(store.table(PROJECT_TEMPLATES), customer, params.id, "Template not found.");
  if (template.archived_at || !liveBusinessIds(store, customer).has(template.business_id)) throw new HttpError(404, "Template not found.");
  return template;
}

/** A new project with the template's sections and tasks as its items. */
function projectFromTemplate(context, template, name) {
  const { store, customer } = context;
  const project = store.table(PROJECTS).insert(
    projectRecord({ customer_id: customer.id, business_id: template.business_id, name, description: template.description, notes: template.notes }),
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
    store.table(PROJECT_SECTIONS).where((section) => section.project_id === project.id && section.category === category)[0]?.title ??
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
    query: LIST_QUERY,
    handler: (context) => scopedList(context, context.store.table(PROJECT_TEMPLATES)),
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
      const template = templateFromProject(context, findProject(context, context.input.project_id), context.input.name);
      recordHistory(context, { eventType: "create", objectType: "project_template", record: template });
      return created(publicRecord(template));
    },
  },
];
