// Subcontractors: the register of each workspace and their assignment to projects.
import { withUser } from "../../auth.mjs";
import { objectBody, sendJson, sendNoContent, sendValidationError } from "../../http.mjs";
import { findVisibleProject, parseId, projectData, projectNotFound, projectWrite, sendScopedList } from "../field-notes/projectData.mjs";

export function register(router, store) {
  router.add(
    "GET",
    "/subcontractors",
    withUser(store, ({ res, query }) => sendScopedList(store, res, query, projectData(store).subcontractors)),
  );

  router.add(
    "GET",
    "/subcontractors/project/:id",
    withUser(store, ({ res, params }) => {
      const project = findVisibleProject(store, parseId(params.id));
      if (!project) return projectNotFound(res);
      const data = projectData(store);
      const byId = new Map(data.subcontractors.map((entry) => [entry.id, entry]));
      const assigned = data.assignments.filter((entry) => entry.project_id === project.id).map((entry) => byId.get(entry.subcontractor_id));
      sendJson(res, 200, assigned.filter(Boolean));
    }),
  );

  router.add(
    "PUT",
    "/subcontractors/project/:id",
    projectWrite(store, ({ res, project, body }) => {
      const ids = objectBody(body)?.subcontractor_ids;
      if (!Array.isArray(ids) || !ids.every(Number.isInteger)) {
        return sendValidationError(res, [{ loc: ["body", "subcontractor_ids"], type: "list_type", msg: "Input should be a valid list of ids" }]);
      }
      const data = projectData(store);
      const unique = [...new Set(ids)];
      const refused = unique.filter((id) => {
        const entry = data.subcontractors.find((candidate) => candidate.id === id);
        return !entry || entry.business_id !== project.business_id || entry.is_archived;
      });
      if (refused.length > 0) {
        return sendValidationError(res, [
          { loc: ["body", "subcontractor_ids"], type: "value_error", msg: `Value error, Subcontractor ${refused[0]} cannot be assigned to this project` },
        ]);
      }
      data.assignments = [
        ...data.assignments.filter((entry) => entry.project_id !== project.id),
        ...unique.map((subcontractorId) => ({ project_id: project.id, subcontractor_id: subcontractorId })),
      ];
      sendNoContent(res);
    }),
  );
}
