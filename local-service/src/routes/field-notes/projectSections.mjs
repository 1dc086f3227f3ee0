// Project sections (titles, visibility and order of item categories): the list by workspace.
import { withUser } from "../../auth.mjs";
import { archivedProjectIds, byPosition, projectData, sendScopedList } from "./projectData.mjs";

export function register(router, store) {
  router.add(
    "GET",
    "/field-notes/sections",
    withUser(store, ({ res, query }) => {
      const data = projectData(store);
      const archived = archivedProjectIds(data);
      const businessOf = new Map(data.projects.map((project) => [project.id, project.business_id]));
      sendScopedList(store, res, query, [...data.sections].sort(byPosition), {
        businessOf: (section) => businessOf.get(section.project_id),
        isArchived: (section) => archived.has(section.project_id),
      });
    }),
  );
}
