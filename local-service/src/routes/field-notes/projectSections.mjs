// Project sections (titles, visibility and order of item categories): the list by workspace.
import { withUser } from "../../auth.mjs";
import { sendJson } from "../../http.mjs";
import { archivedProjectIds, byPosition, listScope, projectData } from "./projectData.mjs";

export function register(router, store) {
  router.add(
    "GET",
    "/field-notes/sections",
    withUser(store, ({ res, query }) => {
      const scope = listScope(store, query);
      if (scope.error) return sendJson(res, scope.error.status, { detail: scope.error.detail });
      const data = projectData(store);
      const archived = scope.includeArchived ? new Set() : archivedProjectIds(data);
      const businessOf = new Map(data.projects.map((project) => [project.id, project.business_id]));
      const sections = data.sections.filter(
        (section) => scope.businessIds.has(businessOf.get(section.project_id)) && !archived.has(section.project_id),
      );
      sendJson(res, 200, [...sections].sort(byPosition));
    }),
  );
}
