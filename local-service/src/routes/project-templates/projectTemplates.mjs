// Project templates: the library list, projects made from a template, and
// templates made from a project.
import { withUser } from "../../auth.mjs";
import { objectBody, sendJson, sendValidationError } from "../../http.mjs";
import { findVisibleProject, nowIso, parseId, projectData, refuseMemberWrite, sendScopedList, visibleBusinessIds } from "../field-notes/projectData.mjs";
import { itemRecord, projectRecord } from "../../store/seeds/projects.mjs";

const BASE_SECTION_TITLES = { project_tasks: "Tasks", materials: "Materials", equipment: "Equipment", timeline: "Timeline" };

function nameErrors(fields) {
  const name = typeof fields.name === "string" ? fields.name.trim() : "";
  if (!name) return [{ loc: ["body", "name"], type: "missing", msg: "Field required" }];
  if (name.length > 255) return [{ loc: ["body", "name"], type: "string_too_long", msg: "String should have at most 255 characters" }];
  return [];
}

export function register(router, store) {
  const findTemplate = (id) => {
    const visible = visibleBusinessIds(store);
    return projectData(store).templates.find((template) => template.id === id && visible.has(template.business_id)) ?? null;
  };

  router.add(
    "GET",
    "/project-templates",
    withUser(store, ({ res, query }) => sendScopedList(store, res, query, projectData(store).templates)),
  );

  router.add(
    "POST",
    "/project-templates/:id/create-project",
    withUser(store, ({ res, user, params, body }) => {
      if (refuseMemberWrite(user, res)) return;
      const template = findTemplate(parseId(params.id));
      if (!template || template.archived_at) return sendJson(res, 404, { detail: "Template not found." });
      const fields = objectBody(body) ?? {};
      const errors = nameErrors(fields);
      if (errors.length > 0) return sendValidationError(res, errors);
      const data = projectData(store);
      const project = projectRecord({
        id: data.nextId.project++,
        business_id: template.business_id,
        name: fields.name.trim(),
        description: template.description,
        notes: template.notes,
      });
      data.projects.push(project);
      for (const [sectionIndex, section] of template.sections.entries()) {
        if (!BASE_SECTION_TITLES[section.category] || section.title !== BASE_SECTION_TITLES[section.category]) {
          data.sections.push({ id: data.nextId.section++, project_id: project.id, project_name: project.name, category: section.category, title: section.title, is_visible: true, position: sectionIndex });
        }
        for (const task of section.tasks) {
          data.items.push(
            itemRecord({
              id: data.nextId.item++,
              business_id: project.business_id,
              project_id: project.id,
              project_name: project.name,
              category: section.category,
              title: task.title,
              notes: task.notes,
              estimated_hours: section.category === "project_tasks" ? task.estimated_hours : null,
              is_completed: task.default_checked,
              position: task.position,
              updated_at: nowIso(store),
            }),
          );
        }
      }
      sendJson(res, 201, project);
    }),
  );

  router.add(
    "POST",
    "/project-templates/from-project",
    withUser(store, ({ res, user, body }) => {
      if (refuseMemberWrite(user, res)) return;
      const fields = objectBody(body) ?? {};
      const errors = nameErrors(fields);
      if (!Number.isInteger(fields.project_id)) errors.push({ loc: ["body", "project_id"], type: "int_type", msg: "Input should be a valid integer" });
      if (errors.length > 0) return sendValidationError(res, errors);
      const project = findVisibleProject(store, fields.project_id);
      if (!project) return sendJson(res, 404, { detail: "Project not found." });
      const data = projectData(store);
      const items = data.items.filter((item) => item.project_id === project.id && item.category !== "timeline");
      const categories = [...new Set(items.map((item) => item.category))];
      const titleOf = (category) =>
        data.sections.find((section) => section.project_id === project.id && section.category === category)?.title ?? BASE_SECTION_TITLES[category] ?? category;
      const template = {
        id: data.nextId.template++,
        business_id: project.business_id,
        name: fields.name.trim(),
        description: project.description,
        notes: project.notes,
        operating_procedure_links: null,
        is_system: false,
        is_archived: false,
        archived_at: null,
        sections: categories.map((category) => ({
          category,
          title: titleOf(category),
          tasks: items
            .filter((item) => item.category === category)
            .map((item, index) => ({
              id: data.nextId.task++,
              category,
              title: item.title,
              notes: item.notes,
              estimated_hours: item.estimated_hours,
              default_checked: false,
              position: index + 1,
            })),
        })),
      };
      data.templates.push(template);
      sendJson(res, 201, template);
    }),
  );
}
