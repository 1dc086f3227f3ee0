// Report forms of a business: the stored ones, and the offered end-of-day form
// (id 0) until the business stores its own copy. Versions guard every change.
import { scoped } from "../../access.mjs";
import { HttpError, created, noContent } from "../../http.mjs";
import { t } from "../../validation.mjs";
import { FORM_MANAGERS, businessOf, publicTemplate } from "./fieldFormRecords.mjs";
import { FORM_SCHEDULES, FORM_TEMPLATES, OFFERED_FORM } from "../../store/seed/formSchedules.mjs";

const FIELD_ID = /^(f_[0-9a-f]{32}|[a-z][a-z0-9_]{0,39})$/;
const FIELD_TYPES = ["text", "textarea", "number", "date", "checkbox", "select"];
const STALE = "This form was changed by someone else. Reload the form library and try again.";

const FIELD = t.object({
  id: t.string({ required: true, pattern: FIELD_ID }),
  label: t.string({ required: true, trim: true, max: 200 }),
  type: t.enum(FIELD_TYPES, { required: true }),
  required: t.boolean({ default: true }),
  options: t.list(t.string({ max: 200 }), { default: [] }),
});

const uniqueIds = (fields) =>
  new Set(fields.map((field) => field.id)).size === fields.length ? null : "Each field needs its own id.";
const ascendingDays = (days) =>
  days.every((day, index) => index === 0 || day > days[index - 1]) ? null : "List the days in order, each once.";

const TEMPLATE = {
  title: t.string({ required: true, trim: true, max: 200 }),
  fields: t.list(FIELD, { required: true, min: 1, max: 60, refine: uniqueIds }),
  require_photos: t.boolean({ default: true }),
  required_days: t.list(t.integer({ min: 0, max: 6 }), { nullable: true, default: null, refine: ascendingDays }),
  version: t.any(),
  source_template_id: t.integer({ min: 0 }),
};
const BUSINESS_QUERY = { business_id: t.integer({ required: true, min: 1 }) };

function templatesOf(store, customer, businessId) {
  return scoped(store.table(FORM_TEMPLATES), customer).filter(
    (template) => template.business_id === businessId && !template.deleted_at,
  );
}

// Every field is required and every report needs a photo once a form is stored.
function storedFields(input) {
  return {
    title: input.title,
    fields: input.fields.map((field) => ({ ...field, required: true })),
    require_photos: true,
    required_days: input.required_days,
  };
}

function findTemplate({ store, customer, params }) {
  const template = store.table(FORM_TEMPLATES).get(params.templateId);
  if (!template || template.customer_id !== customer.id || template.deleted_at) throw new HttpError(404, "Form not found.");
  return template;
}

function checkVersion(template, version) {
  if (String(version) !== String(template.version)) throw new HttpError(409, STALE);
}

export const routes = [
  {
    method: "GET",
    path: "/field-forms/templates",
    ...FORM_MANAGERS,
    query: BUSINESS_QUERY,
    handler(context) {
      const { store, customer, queryInput } = context;
      businessOf(context, queryInput.business_id);
      const stored = templatesOf(store, customer, queryInput.business_id);
      const offered = stored.some((template) => template.source_template_id === 0) ? [] : [structuredClone(OFFERED_FORM)];
      return [...offered, ...stored.map(publicTemplate)];
    },
  },
  {
    method: "POST",
    path: "/field-forms/templates",
    ...FORM_MANAGERS,
    query: BUSINESS_QUERY,
    body: TEMPLATE,
    handler(context) {
      const { store, customer, queryInput, input } = context;
      const business = businessOf(context, queryInput.business_id);
      if (input.source_template_id === 0) {
        if (templatesOf(store, customer, business.id).some((template) => template.source_template_id === 0))
          throw new HttpError(409, STALE);
        checkVersion(OFFERED_FORM, input.version);
      }
      const template = store.table(FORM_TEMPLATES).insert({
        customer_id: customer.id,
        business_id: business.id,
        source_template_id: input.source_template_id === 0 ? 0 : null,
        version: 1,
        deleted_at: null,
        ...storedFields(input),
      });
      return created(publicTemplate(template));
    },
  },
  {
    method: "PUT",
    path: "/field-forms/templates/:templateId",
    ...FORM_MANAGERS,
    body: TEMPLATE,
    handler(context) {
      const template = findTemplate(context);
      checkVersion(template, context.input.version);
      Object.assign(template, storedFields(context.input), { version: template.version + 1 });
      return publicTemplate(template);
    },
  },
  {
    method: "DELETE",
    path: "/field-forms/templates/:templateId",
    ...FORM_MANAGERS,
    query: { ...BUSINESS_QUERY, version: t.string({ required: true }) },
    handler(context) {
      const { store, customer, queryInput } = context;
      const template = findTemplate(context);
      if (template.business_id !== queryInput.business_id) throw new HttpError(404, "Form not found.");
      checkVersion(template, queryInput.version);
      template.deleted_at = store.now().toISOString();
      // Its schedules end with it; reports already made keep their own copy of the form.
      for (const schedule of scoped(store.table(FORM_SCHEDULES), customer)) {
        if (schedule.template_id === template.id) store.table(FORM_SCHEDULES).delete(schedule.id);
      }
      return noContent();
    },
  },
];
