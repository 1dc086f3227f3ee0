// Subcontractors: the register of each workspace and their assignment to projects.
import { noContent } from "../../http.mjs";
import { recordHistory } from "../../history.mjs";
import { PROJECT_SUBCONTRACTORS, SUBCONTRACTORS } from "../../store/seed/projects.mjs";
import { fieldError, t, validationFailure } from "../../validation.mjs";
import { LIST_QUERY, PROJECT_WRITE, findProject, publicRecord, scopedList } from "../field-notes/projectAccess.mjs";

const assignedTo = (store, project) =>
  store
    .table(PROJECT_SUBCONTRACTORS)
    .where((entry) => entry.project_id === project.id)
    .map((entry) => store.table(SUBCONTRACTORS).get(entry.subcontractor_id))
    .filter(Boolean);

export const routes = [
  {
    method: "GET",
    path: "/subcontractors",
    query: LIST_QUERY,
    handler: (context) => scopedList(context, context.store.table(SUBCONTRACTORS)),
  },
  {
    method: "GET",
    path: "/subcontractors/project/:id",
    handler: (context) => assignedTo(context.store, findProject(context)).map(publicRecord),
  },
  {
    method: "PUT",
    path: "/subcontractors/project/:id",
    ...PROJECT_WRITE,
    body: { subcontractor_ids: t.list(t.integer(), { required: true }) },
    handler(context) {
      const { store, customer, input } = context;
      const project = findProject(context);
      const ids = [...new Set(input.subcontractor_ids)];
      ids.forEach((id, index) => {
        const entry = store.table(SUBCONTRACTORS).get(id);
        // Only the project's own business's active subcontractors; another customer's id reads as unknown.
        if (!entry || entry.customer_id !== customer.id || entry.business_id !== project.business_id || entry.is_archived) {
          throw validationFailure([fieldError(["body", "subcontractor_ids", index], "value_error", `Value error, Subcontractor ${id} cannot be assigned to this project`)]);
        }
      });
      for (const entry of store.table(PROJECT_SUBCONTRACTORS).where((row) => row.project_id === project.id)) store.table(PROJECT_SUBCONTRACTORS).delete(entry.id);
      for (const id of ids) store.table(PROJECT_SUBCONTRACTORS).insert({ customer_id: customer.id, project_id: project.id, subcontractor_id: id });
      recordHistory(context, { eventType: "update", objectType: "project", record: project, summary: `Project subcontractors updated: ${project.name}` });
      return noContent();
    },
  },
];
