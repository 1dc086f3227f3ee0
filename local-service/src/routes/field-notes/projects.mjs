// Projects: list by workspace, create, change, archive, restore, and the
// permanent deletion with the impact it would have.
import { withUser } from "../../auth.mjs";
import { objectBody, sendJson, sendNoContent, sendValidationError } from "../../http.mjs";
import { nowIso, projectData, projectWrite, refuseMemberWrite, sendScopedList, visibleBusinessIds } from "./projectData.mjs";
import { projectRecord } from "../../store/seeds/projects.mjs";

const PROJECT_TYPES = ["service", "contract"];
const DATE = /^\d{4}-\d{2}-\d{2}$/;
const MAX_NAME = 255;

function problem(field, type, msg) {
  return { loc: ["body", field], type, msg };
}

/** Validation of a project's fields; `required` for a create. */
function projectErrors(fields, { required }) {
  const errors = [];
  const has = (key) => Object.hasOwn(fields, key);
  if (required || has("name")) {
    const name = typeof fields.name === "string" ? fields.name.trim() : "";
    if (!name) errors.push(problem("name", "missing", "Field required"));
    else if (name.length > MAX_NAME) errors.push(problem("name", "string_too_long", `String should have at most ${MAX_NAME} characters`));
  }
  if ((required || has("project_type")) && !PROJECT_TYPES.includes(fields.project_type)) {
    errors.push(problem("project_type", "literal_error", "Input should be 'service' or 'contract'"));
  }
  if (has("start_date") && fields.start_date !== null && !DATE.test(String(fields.start_date))) {
    errors.push(problem("start_date", "date_from_datetime_parsing", "Input should be a valid date"));
  }
  for (const key of ["calendar_sync_state", "calendar_synced_at"]) {
    if (has(key) && fields[key] !== null && typeof fields[key] !== "string") errors.push(problem(key, "string_type", "Input should be a valid string"));
  }
  return errors;
}

export function register(router, store) {
  router.add(
    "GET",
    "/field-notes/projects",
    withUser(store, ({ res, query }) => sendScopedList(store, res, query, projectData(store).projects)),
  );

  router.add(
    "POST",
    "/field-notes/projects",
    withUser(store, ({ res, user, body }) => {
      if (refuseMemberWrite(user, res)) return;
      const fields = objectBody(body) ?? {};
      const errors = projectErrors(fields, { required: true });
      if (!Number.isInteger(fields.business_id)) errors.push(problem("business_id", "int_type", "Input should be a valid integer"));
      if (errors.length > 0) return sendValidationError(res, errors);
      if (!visibleBusinessIds(store).has(fields.business_id)) return sendJson(res, 404, { detail: "Business not found." });
      const data = projectData(store);
      const project = projectRecord({
        id: data.nextId.project++,
        business_id: fields.business_id,
        name: fields.name.trim(),
        project_type: fields.project_type,
      });
      data.projects.push(project);
      sendJson(res, 201, project);
    }),
  );

  router.add(
    "PATCH",
    "/field-notes/projects/:id",
    projectWrite(store, ({ res, project, body }) => {
      const fields = objectBody(body) ?? {};
      const errors = projectErrors(fields, { required: false });
      if (errors.length > 0) return sendValidationError(res, errors);
      for (const key of ["project_type", "start_date", "calendar_sync_state", "calendar_synced_at"]) {
        if (Object.hasOwn(fields, key)) project[key] = fields[key];
      }
      if (Object.hasOwn(fields, "name")) {
        project.name = fields.name.trim();
        // Items keep the project name they were made under in sync with it.
        for (const item of projectData(store).items) if (item.project_id === project.id) item.project_name = project.name;
      }
      sendJson(res, 200, project);
    }),
  );

  router.add(
    "DELETE",
    "/field-notes/projects/:id",
    projectWrite(store, ({ res, project }) => {
      if (project.archived_at) return sendJson(res, 409, { detail: "The project is already archived." });
      project.archived_at = nowIso(store);
      sendNoContent(res);
    }),
  );

  router.add(
    "POST",
    "/field-notes/projects/:id/restore",
    projectWrite(store, ({ res, project }) => {
      project.archived_at = null;
      sendJson(res, 200, project);
    }),
  );

  router.add(
    "GET",
    "/field-notes/projects/:id/deletion-impact",
    projectWrite(store, ({ res, project }) => {
      sendJson(res, 200, deletionImpact(projectData(store), project));
    }),
  );

  router.add(
    "DELETE",
    "/field-notes/projects/:id/hard-delete",
    projectWrite(store, ({ res, project }) => {
      const data = projectData(store);
      const impact = deletionImpact(data, project);
      if (!impact.can_delete) return sendJson(res, 409, { detail: impact.blocked_reason });
      data.projects = data.projects.filter((entry) => entry !== project);
      data.items = data.items.filter((item) => item.project_id !== project.id);
      data.sections = data.sections.filter((section) => section.project_id !== project.id);
      data.assignments = data.assignments.filter((entry) => entry.project_id !== project.id);
      data.linkedRecords.delete(project.id);
      sendNoContent(res);
    }),
  );
}

/** What a permanent deletion would remove, and what it keeps without the project link. */
export function deletionImpact(data, project) {
  const blockedReason = data.deletionBlocks.get(project.id) ?? null;
  const linked = data.linkedRecords.get(project.id) ?? {};
  return {
    can_delete: blockedReason === null,
    blocked_reason: blockedReason,
    project_items: data.items.filter((item) => item.project_id === project.id).length,
    project_sections: data.sections.filter((section) => section.project_id === project.id).length,
    subcontractor_assignments: data.assignments.filter((entry) => entry.project_id === project.id).length,
    calendar_events_preserved: linked.calendar_events_preserved ?? 0,
    equipment_reservations_preserved: linked.equipment_reservations_preserved ?? 0,
    subcontractor_schedules_preserved: linked.subcontractor_schedules_preserved ?? 0,
    subcontractor_payments_preserved: linked.subcontractor_payments_preserved ?? 0,
  };
}
