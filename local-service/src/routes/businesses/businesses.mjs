// The customer's businesses (workspaces) and the deleted list. Which business a
// user works in (active) and their primary one are the user's own.
import { scoped, scopedFind } from "../../access.mjs";
import { HttpError, created, noContent } from "../../http.mjs";
import { recordHistory } from "../../history.mjs";
import { createRecord, updateRecord } from "../../records.mjs";
import { BUSINESSES, newBusiness } from "../../store/seed/businesses.mjs";
import { businessesOf, liveBusinesses } from "../../shared/businesses.mjs";
import { openRecordsRefusal } from "./openRecords.mjs";
import { t } from "../../validation.mjs";

const NOT_FOUND = "Business not found.";
// Businesses are the customer's shared workspaces: only an administrator (or the owner) changes them.
const ADMIN_ONLY = { role: "admin", area: null, refusal: "Only an administrator can change the workspace’s businesses." };

export const BUSINESS = {
  name: t.string({ required: true, trim: true, max: 255 }),
  icon: t.string({ max: 12, message: "Initials must be at most 12 characters" }),
  color: t.string({ pattern: /^#[0-9a-fA-F]{6}$/, message: "Color must be # followed by six hex digits" }),
  logo_url: t.string({ nullable: true }),
  timezone: t.timezone(),
  work_days: t.list(t.integer({ min: 0, max: 6 }), { message: "Work days must be numbers from 0 to 6" }),
  // In quarter hours, as the settings form takes them: a smaller step would split a task into endless work days.
  hours_per_workday: t.number({
    gt: 0,
    max: 24,
    message: "Hours per workday must be between 0 and 24, in quarter hours",
    refine: (hours) => (Number.isInteger(hours * 4) ? null : "Hours per workday must be between 0 and 24, in quarter hours"),
  }),
  workers_comp_tracking_enabled: t.boolean(),
  apple_calendar_id: t.string({ nullable: true }),
  apple_calendar_name: t.string({ nullable: true }),
  lead_calendar_sync_state: t.any({ nullable: true }),
};

/** A business as the service answers it. */
export function publicBusiness({ customer_id: _customer, deleted_at: _deleted, created_at: _created, ...business }) {
  return business;
}

// With the test controls, the list can be answered as an older service did: without `primary_business_id`.
const olderService = (store) => store.collection("businesses-older-service", () => ({ on: false }));

const deleted = (store, customer) => scoped(store.table(BUSINESSES), customer).filter((business) => business.deleted_at);

/** The customer's live business with the id of the path; 404 otherwise (also for another customer's). */
function findLive({ store, customer, params }) {
  const business = scopedFind(store.table(BUSINESSES), customer, params.id, NOT_FOUND);
  if (business.deleted_at) throw new HttpError(404, NOT_FOUND);
  return business;
}

export const routes = [
  {
    method: "GET",
    path: "/businesses",
    role: "employee",
    area: null,
    handler({ store, customer, user }) {
      const businesses = businessesOf(store, customer, user);
      const ids = businesses.map((business) => business.id);
      const active = ids.includes(user.active_business_id)
        ? user.active_business_id
        : ids.includes(user.primary_business_id)
          ? user.primary_business_id
          : (ids[0] ?? null);
      const answer = {
        businesses: businesses.map(publicBusiness),
        active_business_id: active,
        primary_business_id: user.primary_business_id,
      };
      if (olderService(store).on) delete answer.primary_business_id;
      return answer;
    },
  },
  {
    method: "GET",
    path: "/businesses/deleted",
    // The deleted list is the administrators' (the settings page shows it to them alone).
    role: "admin",
    area: null,
    handler: ({ store, customer }) => deleted(store, customer).map(publicBusiness),
  },
  {
    method: "POST",
    path: "/businesses",
    ...ADMIN_ONLY,
    body: BUSINESS,
    handler(context) {
      const { store, customer, input } = context;
      const business = createRecord(
        context,
        BUSINESSES,
        newBusiness({ ...input, customer_id: customer.id, created_at: store.now().toISOString() }),
        { objectType: "business" },
      );
      return created(publicBusiness(business));
    },
  },
  {
    method: "PATCH",
    path: "/businesses/:id",
    ...ADMIN_ONLY,
    body: BUSINESS,
    partial: true,
    handler(context) {
      const business = updateRecord(context, findLive(context), context.input, { objectType: "business" });
      return publicBusiness(business);
    },
  },
  {
    method: "DELETE",
    path: "/businesses/:id",
    ...ADMIN_ONLY,
    handler(context) {
      const { store, customer } = context;
      const business = findLive(context);
      if (business.is_personal) throw new HttpError(400, "The personal workspace cannot be deleted.");
      const refusal = openRecordsRefusal(store, business);
      if (refusal) throw new HttpError(409, refusal);
      business.deleted_at = store.now().toISOString();
      const remaining = liveBusinesses(store, customer);
      for (const member of store.usersOf(customer.id)) {
        if (member.active_business_id === business.id) member.active_business_id = remaining[0]?.id ?? null;
        if (member.primary_business_id === business.id) member.primary_business_id = null;
      }
      recordHistory(context, { eventType: "delete", objectType: "business", record: business });
      return noContent();
    },
  },
  {
    method: "POST",
    path: "/businesses/:id/activate",
    ...ADMIN_ONLY,
    handler(context) {
      const business = findLive(context);
      context.user.active_business_id = business.id;
      return { active_business_id: business.id };
    },
  },
  {
    method: "POST",
    path: "/businesses/:id/restore",
    ...ADMIN_ONLY,
    handler(context) {
      const { store, customer, params } = context;
      const business = scopedFind(store.table(BUSINESSES), customer, params.id, NOT_FOUND);
      if (!business.deleted_at) throw new HttpError(404, NOT_FOUND);
      updateRecord(
        context,
        business,
        { deleted_at: null },
        { objectType: "business", summary: `Business restored: ${business.name}` },
      );
      return publicBusiness(business);
    },
  },
];

export const testRoutes = [
  // {on: true} answers GET /businesses without its `primary_business_id` key until {on: false} or a reset.
  {
    method: "PUT",
    path: "/businesses/older-service",
    body: { on: t.boolean({ required: true }) },
    handler({ store, input }) {
      olderService(store).on = input.on;
      return noContent();
    },
  },
];
