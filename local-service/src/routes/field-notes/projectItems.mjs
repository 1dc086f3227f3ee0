// Project items (the service calls them field notes): the list by workspace.
import { withUser } from "../../auth.mjs";
import { sendJson } from "../../http.mjs";
import { archivedProjectIds, byPosition, listScope, projectData } from "./projectData.mjs";

export function register(router, store) {
  router.add(
    "GET",
    "/field-notes",
    withUser(store, ({ res, query }) => {
      const scope = listScope(store, query);
      if (scope.error) return sendJson(res, scope.error.status, { detail: scope.error.detail });
      const data = projectData(store);
      const archived = scope.includeArchived ? new Set() : archivedProjectIds(data);
      const items = data.items.filter((item) => scope.businessIds.has(item.business_id) && !archived.has(item.project_id));
      sendJson(res, 200, [...items].sort(byPosition));
    }),
  );
}
