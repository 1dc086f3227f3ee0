// Projects: list by workspace, create, change, archive, restore, and the
// permanent deletion with the impact it would have.
import { HttpError, created, noContent } from "../../http.mjs";
import { createRecord, deleteRecord, updateRecord } from "../../records.mjs";
import {
  PROJECTS,
  PROJECT_ITEMS,
  PROJECT_SECTIONS,
  PROJECT_SUBCONTRACTORS,
  projectRecord,
  seedCustomerProjects,
} from "../../store/seed/projects.mjs";
import { BUSINESSES, newBusiness } from "../../store/seed/businesses.mjs";
import { seedContext } from "../../store/seed/context.mjs";
import { t } from "../../validation.mjs";
import {
  LIST_QUERY,
  PROJECT_WRITE,
  requireVisibleProject,
  liveBusinessIds,
  publicRecord,
  scopedList,
} from "../../shared/projectAccess.mjs";
import { visitsOfProject } from "../../shared/subcontractorVisits.mjs";

const NEW_PROJECT = {
  business_id: t.integer({ required: true }),
  name: t.string({ required: true, trim: true, max: 255 }),
  project_type: t.enum(["service", "contract"], { required: true }),
};

const PROJECT_CHANGES = {
  name: t.string({ required: true, trim: true, max: 255 }),
  project_type: t.enum(["service", "contract"]),
  start_date: t.date({ nullable: true }),
  calendar_sync_state: t.string({ nullable: true }),
  calendar_synced_at: t.datetime({ nullable: true }),
};

/** What a permanent deletion would remove, and what it keeps without the project link. */
export function deletionImpact(store, project) {
  const blockedReason = project.deletion_blocked_reason ?? null;
  const linked = project.linked_records ?? {};
  const count = (table, test) => store.table(table).where(test).length;
  return {
    can_delete: blockedReason === null,
    blocked_reason: blockedReason,
    project_items: count(PROJECT_ITEMS, (item) => item.project_id === project.id),
    project_sections: count(PROJECT_SECTIONS, (section) => section.project_id === project.id),
    subcontractor_assignments: count(PROJECT_SUBCONTRACTORS, (entry) => entry.project_id === project.id),
    calendar_events_preserved: linked.calendar_events_preserved ?? 0,
    equipment_reservations_preserved: linked.equipment_reservations_preserved ?? 0,
    subcontractor_schedules_preserved:
      (linked.subcontractor_schedules_preserved ?? 0) + visitsOfProject(store, project.id).length,
    subcontractor_payments_preserved: linked.subcontractor_payments_preserved ?? 0,
  };
}

function removeWhere(store, table, test) {
  for (const row of store.table(table).where(test)) store.table(table).delete(row.id);
}

export const routes = [
  {
    method: "GET",
    path: "/field-notes/projects",
    role: "employee",
    area: "projects",
    query: LIST_QUERY,
    handler: (context) => scopedList(context, context.store.table(PROJECTS), { projectOf: (project) => project.id }),
  },
  {
    method: "POST",
    path: "/field-notes/projects",
    ...PROJECT_WRITE,
    body: NEW_PROJECT,
    handler(context) {
      const { store, customer, input } = context;
      if (!liveBusinessIds(store, customer).has(input.business_id)) throw new HttpError(404, "Business not found.");
      const project = createRecord(context, PROJECTS, projectRecord({ customer_id: customer.id, ...input }), {
        objectType: "project",
      });
      return created(publicRecord(project));
    },
  },
  {
    method: "PATCH",
    path: "/field-notes/projects/:id",
    ...PROJECT_WRITE,
    body: PROJECT_CHANGES,
    partial: true,
    handler(context) {
      const { store, input } = context;
      const project = updateRecord(context, requireVisibleProject(context), input, { objectType: "project" });
      if (input.name !== undefined) {
        // Items carry the name of their project.
        for (const item of store.table(PROJECT_ITEMS).where((entry) => entry.project_id === project.id))
          item.project_name = project.name;
      }
      return publicRecord(project);
    },
  },
  {
    method: "DELETE",
    path: "/field-notes/projects/:id",
    ...PROJECT_WRITE,
    handler(context) {
      const project = requireVisibleProject(context);
      if (project.archived_at) throw new HttpError(409, "The project is already archived.");
      updateRecord(
        context,
        project,
        { archived_at: context.store.now().toISOString() },
        { objectType: "project", summary: `Project archived: ${project.name}` },
      );
      return noContent();
    },
  },
  {
    method: "POST",
    path: "/field-notes/projects/:id/restore",
    ...PROJECT_WRITE,
    handler(context) {
      const project = requireVisibleProject(context);
      updateRecord(
        context,
        project,
        { archived_at: null },
        { objectType: "project", summary: `Project restored: ${project.name}` },
      );
      return publicRecord(project);
    },
  },
  {
    method: "GET",
    path: "/field-notes/projects/:id/deletion-impact",
    ...PROJECT_WRITE,
    handler: (context) => deletionImpact(context.store, requireVisibleProject(context)),
  },
  {
    method: "DELETE",
    path: "/field-notes/projects/:id/hard-delete",
    ...PROJECT_WRITE,
    handler(context) {
      const { store } = context;
      const project = requireVisibleProject(context);
      const impact = deletionImpact(store, project);
      if (!impact.can_delete) throw new HttpError(409, impact.blocked_reason);
      removeWhere(store, PROJECT_ITEMS, (item) => item.project_id === project.id);
      removeWhere(store, PROJECT_SECTIONS, (section) => section.project_id === project.id);
      removeWhere(store, PROJECT_SUBCONTRACTORS, (entry) => entry.project_id === project.id);
      for (const visit of visitsOfProject(store, project.id)) visit.project_id = null;
      deleteRecord(context, PROJECTS, project, { objectType: "project" });
      return noContent();
    },
  },
];

/** The business a customer's members start on (their primary), else the customer's first live one. */
function primaryBusinessOf(store, customerId) {
  const chosen = store
    .usersOf(customerId)
    .map((user) => user.primary_business_id)
    .find((id) => id != null);
  const business = chosen == null ? null : store.table(BUSINESSES).get(chosen);
  return (
    business ??
    store.table(BUSINESSES).where((entry) => entry.customer_id === customerId && !entry.is_personal && !entry.deleted_at)[0] ??
    null
  );
}

/**
 * Measurements: POST /__test__/projects/grow {customer_id, count, items} adds
 * `count` projects holding about `items` items in all (spread evenly) to the customer's primary
 * business, beside its seeded ones (the dashboard's load). Answers the
 * business's project and item counts.
 *
 * Measurements: POST /__test__/projects/load {customer_id, businesses, projects, items, primary}
 * adds that many businesses to the customer, holding that many projects and items
 * spread evenly over them; with `primary` the first becomes every member's
 * primary business. Answers the new business ids.
 */
export const testRoutes = [
  {
    method: "POST",
    path: "/projects/grow",
    body: {
      customer_id: t.integer({ default: 1, min: 1 }),
      count: t.integer({ required: true, min: 1, max: 20_000 }),
      items: t.integer({ default: 0, min: 0, max: 500_000 }),
    },
    handler({ store, input }) {
      if (!store.customers.get(input.customer_id)) throw new HttpError(404, "Customer not found.");
      const business = primaryBusinessOf(store, input.customer_id);
      if (!business) throw new HttpError(404, "The customer has no business.");
      seedCustomerProjects(store, seedContext(store.now()), input.customer_id, [business], {
        projectsPerBusiness: input.count,
        itemsPerProject: Math.round(input.items / input.count),
        extras: false,
      });
      return {
        business_id: business.id,
        projects: store.table(PROJECTS).where((project) => project.business_id === business.id).length,
        items: store.table(PROJECT_ITEMS).where((item) => item.business_id === business.id).length,
      };
    },
  },
  {
    method: "POST",
    path: "/projects/load",
    body: {
      customer_id: t.integer({ default: 1, min: 1 }),
      businesses: t.integer({ default: 5, min: 1, max: 50 }),
      projects: t.integer({ default: 500, min: 1, max: 20_000 }),
      items: t.integer({ default: 10_000, min: 0, max: 500_000 }),
      primary: t.boolean({ default: false }),
    },
    handler({ store, input }) {
      const customer = store.customers.get(input.customer_id);
      if (!customer) throw new HttpError(404, "Customer not found.");
      const context = seedContext(store.now());
      const businesses = Array.from({ length: input.businesses }, (_, index) =>
        store.table(BUSINESSES).insert(
          newBusiness({
            customer_id: customer.id,
            name: `Benchmark Works ${index + 1}`,
            icon: `B${index + 1}`,
            created_at: context.at(-1),
          }),
        ),
      );
      const projectsPerBusiness = Math.ceil(input.projects / input.businesses);
      seedCustomerProjects(store, context, customer.id, businesses, {
        projectsPerBusiness,
        itemsPerProject: Math.round(input.items / (projectsPerBusiness * input.businesses)),
        extras: false,
      });
      if (input.primary) {
        for (const member of store.usersOf(customer.id))
          Object.assign(member, { primary_business_id: businesses[0].id, active_business_id: businesses[0].id });
      }
      return { business_ids: businesses.map((business) => business.id) };
    },
  },
];
