// Project sections (titles, visibility and order of item categories): the list by workspace.
import { PROJECTS, PROJECT_SECTIONS } from "../../store/seed/projects.mjs";
import { LIST_QUERY, archivedProjectIds, byPosition, scopedList } from "./projectAccess.mjs";

export const routes = [
  {
    method: "GET",
    path: "/field-notes/sections",
    query: LIST_QUERY,
    handler(context) {
      const { store, customer } = context;
      const archived = archivedProjectIds(store, customer);
      const businessOf = new Map(store.table(PROJECTS).all().map((project) => [project.id, project.business_id]));
      return scopedList(context, store.table(PROJECT_SECTIONS).all().sort(byPosition), {
        businessOf: (section) => businessOf.get(section.project_id),
        isArchived: (section) => archived.has(section.project_id),
      });
    },
  },
];
