// Project items (the service calls them field notes): the list by workspace.
import { PROJECT_ITEMS } from "../../store/seed/projects.mjs";
import { LIST_QUERY, archivedProjectIds, byPosition, scopedList } from "./projectAccess.mjs";

export const routes = [
  {
    method: "GET",
    path: "/field-notes",
    query: LIST_QUERY,
    handler(context) {
      const archived = archivedProjectIds(context.store, context.customer);
      const items = context.store.table(PROJECT_ITEMS).all().sort(byPosition);
      return scopedList(context, items, { isArchived: (item) => archived.has(item.project_id) });
    },
  },
];
