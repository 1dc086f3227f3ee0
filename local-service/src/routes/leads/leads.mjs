// Leads: the list of every lead the member sees, create and edit, conversion
// into a project (with a customer contact), archive and restore of converted
// leads, and permanent deletion, which keeps the activity history.
import { HttpError, created, noContent } from "../../http.mjs";
import { recordHistory } from "../../history.mjs";
import { createRecord, deleteRecord } from "../../records.mjs";
import { CONTACTS } from "../../store/seed/contacts.mjs";
import { LEADS, newLead, seedCustomerLeads, syncLeadFollowUpItem } from "../../store/seed/leads.mjs";
import { PROJECTS, projectRecord } from "../../store/seed/projects.mjs";
import { seedContext } from "../../store/seed/context.mjs";
import { t, validationFailure, valueError } from "../../validation.mjs";
import {
  LEADS_AREA,
  applyLeadChanges,
  cancelScheduledAppointments,
  findLead,
  publicLead,
  writeSystemActivity,
} from "./leadAccess.mjs";
import { leadBusinessIds, leadsSeenBy } from "../../shared/leadFollowUps.mjs";

const optionalText = (max) => t.string({ nullable: true, trim: true, max });

export const LEAD_FIELDS = {
  business_id: t.integer({ required: true }),
  customer_name: t.string({ required: true, trim: true, max: 255 }),
  project_name: optionalText(255),
  phone: optionalText(255),
  email: optionalText(255),
  opportunity_description: optionalText(8000),
  notes: optionalText(8000),
  last_contact_date: t.date({ nullable: true }),
  next_follow_up_date: t.date({ nullable: true }),
  next_follow_up_time: t.time({ nullable: true }),
  status: t.enum(["active", "waiting", "lost", "converted"], { default: "active" }),
  calendar_reminder_minutes: t.integer({ nullable: true, min: 0, max: 40320 }),
  calendar_reminder_time: t.time({ nullable: true }),
};

const CONVERSION_WRITE = { role: "admin", refusal: "Only an owner or administrator can convert leads into projects." };
const DELETION = { role: "admin", refusal: "Only an owner or administrator can delete leads." };

/** Blank texts as null; the checks across fields of a lead after the change. */
function checkedLead({ store, customer, user }, lead, input) {
  const values = { ...input };
  for (const field of ["project_name", "phone", "email", "opportunity_description", "notes"])
    if (values[field] === "") values[field] = null;
  const errors = [];
  const at = (field, message) => errors.push(valueError(["body", field], message));
  const businessId = values.business_id ?? lead?.business_id;
  if (!leadBusinessIds(store, customer, user).has(businessId)) at("business_id", "Choose one of your businesses");
  const date = values.next_follow_up_date === undefined ? lead?.next_follow_up_date : values.next_follow_up_date;
  const time = values.next_follow_up_time === undefined ? lead?.next_follow_up_time : values.next_follow_up_time;
  if (!date && time) at("next_follow_up_time", "A follow-up time needs a follow-up date");
  // Only the service converts; a form may send the status the lead already has.
  if (values.status === "converted" && lead?.status !== "converted")
    at("status", "Leads become converted only through conversion");
  if (errors.length > 0) throw validationFailure(errors);
  return values;
}

const title = (lead) => lead.customer_name;
const leadHistory = (lead) => ({ objectType: "lead", title: title(lead) });

export const routes = [
  {
    method: "GET",
    path: "/leads",
    ...LEADS_AREA,
    handler: ({ store, customer, user }) =>
      leadsSeenBy(store, customer, user)
        .sort((a, b) => b.id - a.id)
        .map(publicLead),
  },
  {
    method: "POST",
    path: "/leads",
    ...LEADS_AREA,
    body: LEAD_FIELDS,
    handler(context) {
      const { store, customer, input } = context;
      const values = checkedLead(context, null, input);
      const lead = createRecord(
        context,
        LEADS,
        newLead({
          customer_id: customer.id,
          created_at: store.now().toISOString(),
          ...values,
          calendar_reminder_minutes: values.calendar_reminder_minutes === undefined ? 15 : values.calendar_reminder_minutes,
          calendar_reminder_time: values.calendar_reminder_time ?? "08:00",
          next_follow_up_time: values.next_follow_up_date ? (values.next_follow_up_time ?? null) : null,
        }),
        leadHistory,
      );
      syncLeadFollowUpItem(store, lead);
      return created(publicLead(lead));
    },
  },
  {
    method: "PATCH",
    path: "/leads/:id",
    ...LEADS_AREA,
    body: LEAD_FIELDS,
    partial: true,
    handler(context) {
      const { store, input } = context;
      const lead = findLead(context);
      const { next_follow_up_date, next_follow_up_time, status, ...values } = checkedLead(context, lead, input);
      if (values.calendar_reminder_time === null) values.calendar_reminder_time = "08:00";
      Object.assign(lead, values);
      applyLeadChanges(context, lead, { next_follow_up_date, next_follow_up_time, status });
      syncLeadFollowUpItem(store, lead);
      recordHistory(context, { eventType: "update", objectType: "lead", record: lead, title: title(lead) });
      return publicLead(lead);
    },
  },
  {
    method: "DELETE",
    path: "/leads/:id",
    ...LEADS_AREA,
    ...DELETION,
    handler(context) {
      const { store } = context;
      const lead = findLead(context);
      // The activity history stays as the audit record of the lead.
      deleteRecord(context, LEADS, lead, leadHistory);
      syncLeadFollowUpItem(store, lead, { removed: true });
      return noContent();
    },
  },
  {
    method: "POST",
    path: "/leads/:id/convert",
    ...LEADS_AREA,
    ...CONVERSION_WRITE,
    handler(context) {
      const { customer, user } = context;
      const lead = findLead(context);
      if (lead.status === "converted") throw new HttpError(409, "This lead is already converted.");
      const project = createRecord(
        context,
        PROJECTS,
        projectRecord({
          customer_id: customer.id,
          business_id: lead.business_id,
          name: lead.project_name || lead.customer_name,
          project_type: "service",
          description: lead.opportunity_description,
          notes: lead.notes,
        }),
        { objectType: "project" },
      );
      createRecord(
        context,
        CONTACTS,
        {
          customer_id: customer.id,
          name: lead.customer_name,
          contact_type: "customer",
          phone: lead.phone,
          email: lead.email,
          company: null,
          role: null,
          address: null,
          website: null,
          notes: lead.project_name ? `Customer of ${lead.project_name}.` : null,
          business_ids: [lead.business_id],
          owner_user_id: user.id,
          archived_at: null,
        },
        { objectType: "contact" },
      );
      writeSystemActivity(context, lead, "status_updated", {
        previous_status: lead.status,
        next_status: "converted",
        note: `Converted into the project ${project.name}.`,
      });
      Object.assign(lead, { status: "converted", converted_project_id: project.id });
      recordHistory(context, {
        eventType: "update",
        objectType: "lead",
        record: lead,
        title: title(lead),
        summary: `Lead converted: ${lead.customer_name}`,
      });
      return { project_id: project.id, lead: publicLead(lead) };
    },
  },
  {
    method: "POST",
    path: "/leads/:id/archive",
    ...LEADS_AREA,
    handler(context) {
      const { store } = context;
      const lead = findLead(context);
      if (lead.archived_at) throw new HttpError(409, "This lead is already archived.");
      if (lead.status !== "converted") throw new HttpError(409, "Only converted leads can be archived.");
      applyLeadChanges(context, lead, { next_follow_up_date: null, next_follow_up_time: null });
      cancelScheduledAppointments(store, lead);
      writeSystemActivity(context, lead, "lead_archived");
      lead.archived_at = store.now().toISOString();
      syncLeadFollowUpItem(store, lead);
      recordHistory(context, {
        eventType: "update",
        objectType: "lead",
        record: lead,
        title: title(lead),
        summary: `Lead archived: ${lead.customer_name}`,
      });
      return publicLead(lead);
    },
  },
  {
    method: "POST",
    path: "/leads/:id/restore",
    ...LEADS_AREA,
    handler(context) {
      const lead = findLead(context);
      if (!lead.archived_at) throw new HttpError(409, "This lead is not archived.");
      writeSystemActivity(context, lead, "lead_restored");
      lead.archived_at = null;
      recordHistory(context, {
        eventType: "update",
        objectType: "lead",
        record: lead,
        title: title(lead),
        summary: `Lead restored: ${lead.customer_name}`,
      });
      return publicLead(lead);
    },
  },
];

export const testRoutes = [
  // {count, customer_id?}: adds generated leads (without histories) to one customer, for the leads benchmark.
  {
    method: "POST",
    path: "/leads/grow",
    body: { count: t.integer({ required: true, min: 1, max: 100_000 }), customer_id: t.integer({ default: 1 }) },
    handler({ store, input }) {
      if (!store.customers.get(input.customer_id)) throw new HttpError(404, "No such customer.");
      const offset = store.table(LEADS).where((lead) => lead.customer_id === input.customer_id).length;
      seedCustomerLeads(store, seedContext(store.now()), input.customer_id, input.count, { activities: false, offset });
      return { count: store.table(LEADS).where((lead) => lead.customer_id === input.customer_id).length };
    },
  },
];
