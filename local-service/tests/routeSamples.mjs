// Sample requests for the generated access test: for a declared route, a
// request that names one record of a customer (its "subject") in the path, the
// query or the body, with every other field made from the route's schema.
// Which record a path names is told once per resource below; everything else
// follows from the declarations.
import { validationErrors } from "../src/validation.mjs";
import { BUSINESSES } from "../src/store/seed/businesses.mjs";
import {
  PROJECTS,
  PROJECT_ITEMS,
  PROJECT_SECTIONS,
  PROJECT_TEMPLATES,
  SUBCONTRACTORS,
} from "../src/store/seed/projectTables.mjs";
import { CALENDAR_EVENTS, CALENDAR_REMINDERS, EQUIPMENT_RESERVATIONS } from "../src/store/seed/calendar.mjs";
import { COMMAND_CENTER_ITEMS } from "../src/store/seed/commandCenter.mjs";
import { CONTACTS } from "../src/store/seed/contacts.mjs";
import { COMPANY_DOCUMENTS, DOCUMENT_FOLDERS } from "../src/store/seed/documents.mjs";
import { EMPLOYEE_PAPERWORK } from "../src/store/seed/employeeRecords.mjs";
import {
  EQUIPMENT,
  EQUIPMENT_INSPECTIONS,
  EQUIPMENT_MAINTENANCE,
  EQUIPMENT_PARTS,
  EQUIPMENT_REPAIRS,
  EQUIPMENT_UPCOMING,
} from "../src/store/seed/equipment.mjs";
import { IMPROVEMENTS } from "../src/store/seed/feedback.mjs";
import { FIELD_REPORTS, FORM_TEMPLATES, REPORT_PHOTOS } from "../src/store/seed/formSchedules.mjs";
import { ESTIMATES, FINANCE_EVENTS, INVOICES, PRODUCTS, SUPPLIERS } from "../src/store/seed/financeTables.mjs";
import { LEADS, LEAD_ACTIVITIES } from "../src/store/seed/leads.mjs";
import { SUBCONTRACTOR_DOCUMENTS, SUBCONTRACTOR_PAYMENTS } from "../src/store/seed/subcontractorRecords.mjs";
import { CLASS_CODES, TIME_ENTRIES } from "../src/store/seed/timekeeping.mjs";
import { CHAT_NOTIFICATIONS } from "../src/routes/chat/notifications.mjs";

/** The users of a customer, as a table of its own: sign-in ids are the records employee paths name. */
export const USERS = "users";

/** An id no record has: a request naming it shows how the route answers a record that does not exist. */
export const MISSING_ID = 987654321;

const ANY = () => true;
const live = (row) => !row.deleted_at && !row.archived_at;

/**
 * Which record a path names, most specific path first: the path's beginning,
 * the table, which records fit, and the path's parameters from the record (the
 * last of them names the record; `{id}` unless said).
 * @type {[prefix: string, table: string, options: { fits?: (row: any) => boolean, params?: (row: any) => object }][]}
 */
const PATH_SUBJECTS = [
  ["/auth/users/:userId", USERS, { fits: (user) => user.role === "member", params: (user) => ({ userId: user.id }) }],
  [
    "/employees/:userId/paperwork/:documentId",
    EMPLOYEE_PAPERWORK,
    { params: (row) => ({ userId: row.user_id, documentId: row.id }) },
  ],
  ["/employees/:userId", USERS, { fits: (user) => user.role === "member", params: (user) => ({ userId: user.id }) }],
  ["/businesses/:id", BUSINESSES, { fits: (business) => !business.is_personal && !business.deleted_at }],
  ["/calendar/equipment-reservations/:id", EQUIPMENT_RESERVATIONS, {}],
  ["/calendar/events/:id", CALENDAR_EVENTS, { fits: (event) => event.category === "business" }],
  ["/calendar/reminders/open/:id", CALENDAR_REMINDERS, { params: (reminder) => ({ id: reminder.reminder_id }) }],
  [
    "/chat/notifications/open/:notificationId",
    CHAT_NOTIFICATIONS,
    { params: (notification) => ({ notificationId: notification.notification_id }) },
  ],
  [
    "/command-center/recurring-series/:id",
    COMMAND_CENTER_ITEMS,
    {
      fits: (item) => item.business_id !== null && item.section === "recurring" && item.source_type !== "lead",
      params: (item) => ({ id: item.series_id ?? item.id }),
    },
  ],
  ["/command-center/items/:id", COMMAND_CENTER_ITEMS, { fits: (item) => item.business_id !== null }],
  ["/contacts/:id", CONTACTS, { fits: (contact) => contact.business_ids.length > 0 }],
  ["/documents/folders/:id", DOCUMENT_FOLDERS, {}],
  ["/documents/:id", COMPANY_DOCUMENTS, {}],
  ["/equipment/records/inspections/:id", EQUIPMENT_INSPECTIONS, {}],
  ["/equipment/records/maintenance/:id", EQUIPMENT_MAINTENANCE, {}],
  ["/equipment/records/upcoming/:id", EQUIPMENT_UPCOMING, {}],
  ["/equipment/records/repairs/:id", EQUIPMENT_REPAIRS, {}],
  ["/equipment/records/parts/:id", EQUIPMENT_PARTS, {}],
  ["/equipment/:id", EQUIPMENT, {}],
  ["/feedback/:id", IMPROVEMENTS, {}],
  ["/field-forms/photos/:photoId", REPORT_PHOTOS, { params: (photo) => ({ photoId: photo.id }) }],
  ["/field-forms/projects/:projectId", PROJECTS, { params: (project) => ({ projectId: project.id }) }],
  ["/field-forms/reports/:reportId", FIELD_REPORTS, { params: (report) => ({ reportId: report.id }) }],
  ["/overview/reports/:reportId", FIELD_REPORTS, { params: (report) => ({ reportId: report.id }) }],
  ["/field-forms/templates/:templateId", FORM_TEMPLATES, { params: (template) => ({ templateId: template.id }) }],
  ["/field-notes/projects/:id", PROJECTS, {}],
  ["/field-notes/sections/:id", PROJECT_SECTIONS, {}],
  ["/field-notes/tasks/:id", PROJECT_ITEMS, { fits: (item) => item.category === "project_tasks" && item.project_id !== null }],
  ["/field-notes/:id", PROJECT_ITEMS, { fits: (item) => item.project_id !== null }],
  [
    "/finance/businesses/:businessId/invoices/:invoiceId/payments/:paymentEventId",
    FINANCE_EVENTS,
    {
      fits: (event) => event.kind === "payment_recorded",
      params: (event) => ({ businessId: event.business_id, invoiceId: event.invoice_id, paymentEventId: event.id }),
    },
  ],
  [
    "/finance/businesses/:businessId/invoices/:invoiceId",
    INVOICES,
    { params: (row) => ({ businessId: row.business_id, invoiceId: row.id }) },
  ],
  [
    "/finance/businesses/:businessId/estimates/:estimateId",
    ESTIMATES,
    { params: (row) => ({ businessId: row.business_id, estimateId: row.id }) },
  ],
  [
    "/finance/businesses/:businessId/suppliers/:supplierId",
    SUPPLIERS,
    { params: (row) => ({ businessId: row.business_id, supplierId: row.id }) },
  ],
  [
    "/finance/businesses/:businessId/products/:productId",
    PRODUCTS,
    { params: (row) => ({ businessId: row.business_id, productId: row.id }) },
  ],
  [
    "/finance/businesses/:businessId",
    BUSINESSES,
    { fits: (business) => !business.is_personal, params: (row) => ({ businessId: row.id }) },
  ],
  ["/leads/:id/activities/:activityId", LEAD_ACTIVITIES, { params: (row) => ({ id: row.lead_id, activityId: row.id }) }],
  ["/leads/:id", LEADS, {}],
  [
    "/project-templates/tasks/:taskId",
    PROJECT_TEMPLATES,
    {
      fits: (template) => !template.is_system && template.sections?.some((section) => section.tasks.length > 0),
      params: (template) => ({ taskId: template.sections.find((section) => section.tasks.length > 0).tasks[0].id }),
    },
  ],
  ["/project-templates/:id", PROJECT_TEMPLATES, { fits: (template) => !template.is_system }],
  ["/subcontractors/records/documents/:id", SUBCONTRACTOR_DOCUMENTS, {}],
  ["/subcontractors/records/payments/:id", SUBCONTRACTOR_PAYMENTS, {}],
  ["/subcontractors/project/:id", PROJECTS, {}],
  ["/subcontractors/:id", SUBCONTRACTORS, {}],
  ["/timekeeping/class-codes/:id", CLASS_CODES, {}],
  ["/timekeeping/entries/:id", TIME_ENTRIES, {}],
  ["/timekeeping/projects/:id", PROJECTS, {}],
];

/** Path parameters that name no record: a value the route accepts. */
const PLAIN_PARAMS = {
  provider: "google",
  externalId: "external-event-1",
  installationId: "6f1c2a7e-3b4d-4e5f-8a9b-0c1d2e3f4a5b",
  section: "today",
  category: "materials",
};

/**
 * Query and body fields that name a record: the table, the subject's own
 * value of it when it has one, and a record of the subject's business else.
 * The first of these a route declares, in this order, names its subject when
 * its path names none.
 */
const ID_FIELDS = [
  ["report_id", FIELD_REPORTS],
  ["project_id", PROJECTS],
  ["equipment_id", EQUIPMENT],
  ["estimate_id", ESTIMATES],
  ["folder_id", DOCUMENT_FOLDERS],
  ["template_id", FORM_TEMPLATES],
  ["class_code_id", CLASS_CODES],
  ["business_id", BUSINESSES],
  ["primary_business_id", BUSINESSES],
];

// Tables whose records belong to a business through another record's id.
const PARENTS = [
  ["project_id", PROJECTS],
  ["equipment_id", EQUIPMENT],
  ["lead_id", LEADS],
  ["subcontractor_id", SUBCONTRACTORS],
  ["report_id", FIELD_REPORTS],
];

/** A store's records of a table (users included), each once. */
export function rowsOf(store, table) {
  return table === USERS ? [...store.users.values()] : store.table(table).all();
}

/** The business a record belongs to, directly or through the record it belongs to, or null. */
export function businessOf(store, table, row) {
  if (table === BUSINESSES) return row.id;
  if (typeof row.business_id === "number") return row.business_id;
  if (Array.isArray(row.business_ids)) return row.business_ids[0] ?? null;
  for (const [field, parent] of PARENTS) {
    const owner = row[field] == null ? null : store.table(parent).get(row[field]);
    if (owner) return businessOf(store, parent, owner);
  }
  return null;
}

/** The project a record belongs to (a project itself included), or null. */
export function projectOf(store, table, row) {
  if (table === PROJECTS) return row.id;
  if (typeof row.project_id === "number") return row.project_id;
  const report = table === REPORT_PHOTOS ? store.table(FIELD_REPORTS).get(row.report_id) : null;
  return report?.project_id ?? null;
}

/** The path's subject entry, or null when the path names no record. */
function pathSubject(path) {
  return PATH_SUBJECTS.find(([prefix]) => path === prefix || path.startsWith(`${prefix}/`)) ?? null;
}

/** The first id field of the route's query or body schema, or null. */
function fieldSubject(route) {
  const fields = { ...route.query, ...route.body };
  return ID_FIELDS.find(([field]) => field in fields) ?? null;
}

/**
 * What a route's sample request names: its table and which records fit, or
 * null for a route that names none (a list of everything the user sees, their
 * own settings).
 */
export function subjectOf(route) {
  const fromPath = pathSubject(route.path);
  if (fromPath) return { table: fromPath[1], fits: fromPath[2].fits ?? ANY, where: "path" };
  const fromField = fieldSubject(route);
  if (!fromField) return null;
  const [field, table] = fromField;
  return { table, fits: table === BUSINESSES ? (business) => !business.is_personal : ANY, where: field };
}

/**
 * A record of the customer for the subject, or null. Live records of a shared
 * business come first, so that those allowed to see it are answered with it.
 */
export function findSubject(store, subject, customerId) {
  const rows = rowsOf(store, subject.table).filter((row) => row.customer_id === customerId && subject.fits(row));
  const shared = (row) => !store.table(BUSINESSES).get(businessOf(store, subject.table, row))?.is_personal;
  return rows.find((row) => live(row) && shared(row)) ?? rows.find(live) ?? rows[0] ?? null;
}

/** The date of the service's today, as the routes take dates. */
const todayOf = (store) => store.now().toISOString().slice(0, 10);

/** A record of `table` in the business (any shared one for null), for an id field the subject does not answer itself. */
function recordIn(store, table, customerId, businessId) {
  const rows = store.table(table).where((row) => {
    if (row.customer_id !== customerId) return false;
    const owner = businessOf(store, table, row);
    return businessId === null ? !store.table(BUSINESSES).get(owner)?.is_personal : owner === businessId;
  });
  return rows.find(live) ?? rows[0] ?? null;
}

/** A value the rule accepts, made from its kind and options. */
function valueFor(rule, name, context) {
  const { options } = rule;
  switch (rule.kind) {
    case "string": {
      if (options.email) return "probe@example.test";
      const candidates = ["Access probe", "1", "#28534f", PLAIN_PARAMS.installationId, "x".repeat(options.min ?? 1)];
      return candidates.find((text) => validationErrors({ [name]: rule }, { [name]: text }).length === 0) ?? "x";
    }
    case "integer":
    case "number":
      return Math.max(options.min ?? 1, options.gt === undefined ? 1 : options.gt + 1);
    case "boolean":
      return false;
    case "enum":
      return options.values[0];
    case "date":
      return todayOf(context.store);
    case "datetime":
      return context.store.now().toISOString();
    case "time":
      return "09:00";
    case "timezone":
      return "America/Denver";
    case "list":
      return Array.from({ length: options.min ?? 0 }, () => valueFor(options.item, name, context));
    case "object":
      return fieldsFor(options.fields, context);
    case "dict":
      return {};
    default:
      return 1;
  }
}

/** The value of an id field: the subject's own, else a record of its business. */
function idFor(field, table, context) {
  const { store, subject, row, customerId, business } = context;
  if (subject.table === table) return row.id;
  if (table === BUSINESSES) return business ?? recordIn(store, BUSINESSES, customerId, null)?.id ?? MISSING_ID;
  if (typeof row[field] === "number") return row[field];
  return recordIn(store, table, customerId, business)?.id ?? MISSING_ID;
}

// Fields whose value a route checks beyond its schema: a value it takes.
const KNOWN_VALUES = { category: "project_tasks", all_day: true };

/** Every required field (and every id field) of a schema with a value the route accepts. */
function fieldsFor(schema, context, { partial = false } = {}) {
  const values = {};
  for (const [name, rule] of Object.entries(schema)) {
    const id = ID_FIELDS.find(([field]) => field === name);
    if (id && (rule.required || context.subject.where === name || !partial)) values[name] = idFor(name, id[1], context);
    else if (name === "version" || name === "expected_version") values[name] = context.row.version ?? 1;
    else if (name === "expected_updated_at") values[name] = context.row.updated_at ?? context.store.now().toISOString();
    else if (name in KNOWN_VALUES && validationErrors({ [name]: rule }, { [name]: KNOWN_VALUES[name] }).length === 0) {
      values[name] = KNOWN_VALUES[name];
    } else if (rule.required) values[name] = valueFor(rule, name, context);
  }
  return values;
}

/**
 * The sample request of `route` naming `row` (a record of the subject) of
 * customer `customerId`: {path, body}. `missing` names MISSING_ID in the
 * subject's place instead, for the answer to a record that does not exist.
 * Throws when the request would not pass the route's own validation, so that
 * a 422 never stands for a refusal.
 */
export function sampleRequest(store, route, row, customerId, { missing = false } = {}) {
  const subject = subjectOf(route) ?? { table: null, fits: ANY, where: null };
  const context = { store, subject, row, customerId, business: businessOf(store, subject.table, row) };
  // The path's parameters from the record; the last of them names the record itself.
  const entry = pathSubject(route.path);
  const params = entry ? (entry[2].params ?? ((record) => ({ id: record.id })))(row) : {};
  if (missing && entry) params[Object.keys(params).at(-1)] = MISSING_ID;
  const path = route.path.replace(/:(\w+)/g, (_, name) =>
    encodeURIComponent(String(params[name] ?? PLAIN_PARAMS[name] ?? MISSING_ID)),
  );
  const query = route.query ? fieldsFor(route.query, context) : {};
  const body = route.body ? fieldsFor(route.body, context, { partial: route.partial === true }) : undefined;
  if (missing && !entry) {
    if (subject.where in query) query[subject.where] = MISSING_ID;
    else if (body) body[subject.where] = MISSING_ID;
  }
  const problems = [
    ...(route.query ? validationErrors(route.query, new URLSearchParams(stringValues(query)), { where: "query" }) : []),
    ...(route.body ? validationErrors(route.body, body, { partial: route.partial === true }) : []),
  ];
  if (problems.length > 0)
    throw new Error(`${route.method} ${route.path}: the sample does not validate: ${JSON.stringify(problems)}`);
  const search = new URLSearchParams(stringValues(query)).toString();
  return { path: search ? `${path}?${search}` : path, body };
}

function stringValues(values) {
  return Object.fromEntries(Object.entries(values).map(([name, value]) => [name, String(value)]));
}
