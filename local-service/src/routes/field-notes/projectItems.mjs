// Project items (the service calls them field notes): the list by workspace.
import { withUser } from "../../auth.mjs";
import { archivedProjectIds, byPosition, projectData, sendScopedList } from "./projectData.mjs";

export function register(router, store) {
  router.add(
    "GET",
    "/field-notes",
    withUser(store, ({ res, query }) => {
      const data = projectData(store);
      const archived = archivedProjectIds(data);
      sendScopedList(store, res, query, [...data.items].sort(byPosition), { isArchived: (item) => archived.has(item.project_id) });
    }),
  );
}
