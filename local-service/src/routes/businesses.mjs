// The user's businesses (workspaces), the deleted list, and the personal workspace.
import { withUser } from "../auth.mjs";
import { objectBody, sendJson, sendNoContent, sendValidationError } from "../http.mjs";

const COLOR = /^#[0-9a-fA-F]{6}$/;
const WRITABLE_FIELDS = [
  "name",
  "icon",
  "color",
  "logo_url",
  "timezone",
  "work_days",
  "hours_per_workday",
  "workers_comp_tracking_enabled",
  "apple_calendar_id",
  "apple_calendar_name",
  "lead_calendar_sync_state",
];
const DEFAULT_PERSONAL_WORKSPACE = { name: "Personal", color: "#28534f" };

function problem(field, type, msg) {
  return { loc: ["body", field], type, msg };
}

/** Validation errors of the given business fields (`required` for a create). */
function businessErrors(fields, { required }) {
  const errors = [];
  const has = (key) => Object.hasOwn(fields, key);
  if (required || has("name")) {
    const name = typeof fields.name === "string" ? fields.name.trim() : "";
    if (!name) errors.push(problem("name", "missing", "Field required"));
    else if (name.length > 255) errors.push(problem("name", "string_too_long", "Name is too long"));
  }
  if (has("icon") && (typeof fields.icon !== "string" || fields.icon.length > 12)) {
    errors.push(problem("icon", "value_error", "Value error, Initials must be at most 12 characters"));
  }
  if (has("color") && !COLOR.test(String(fields.color))) {
    errors.push(problem("color", "value_error", "Value error, Color must be # followed by six hex digits"));
  }
  if (has("work_days")) {
    const days = fields.work_days;
    if (!Array.isArray(days) || days.some((day) => !Number.isInteger(day) || day < 0 || day > 6)) {
      errors.push(problem("work_days", "value_error", "Value error, Work days must be numbers from 0 to 6"));
    }
  }
  if (has("hours_per_workday")) {
    const hours = fields.hours_per_workday;
    if (typeof hours !== "number" || !(hours > 0 && hours <= 24)) {
      errors.push(problem("hours_per_workday", "value_error", "Value error, Hours per workday must be between 0 and 24"));
    }
  }
  return errors;
}

function pickWritable(fields) {
  return Object.fromEntries(WRITABLE_FIELDS.filter((key) => Object.hasOwn(fields, key)).map((key) => [key, fields[key]]));
}

function businessId(params) {
  return /^[0-9]+$/.test(params.id) ? Number(params.id) : null;
}

export function register(router, store) {
  const workspace = () => store.workspace;
  const find = (id) => workspace().businesses.find((business) => business.id === id) ?? null;
  const notFound = (res) => sendJson(res, 404, { detail: "Business not found." });

  router.add(
    "GET",
    "/businesses",
    withUser(store, ({ res }) => {
      const { businesses, active_business_id, primary_business_id } = workspace();
      sendJson(res, 200, { businesses, active_business_id, primary_business_id });
    }),
  );

  router.add(
    "GET",
    "/businesses/deleted",
    withUser(store, ({ res }) => sendJson(res, 200, workspace().deleted)),
  );

  router.add(
    "POST",
    "/businesses",
    withUser(store, ({ res, body }) => {
      const fields = objectBody(body) ?? {};
      const errors = businessErrors(fields, { required: true });
      if (errors.length > 0) return sendValidationError(res, errors);
      const created = {
        icon: "",
        color: "#28534f",
        logo_url: null,
        timezone: "America/Denver",
        work_days: [1, 2, 3, 4, 5],
        hours_per_workday: 8,
        workers_comp_tracking_enabled: false,
        apple_calendar_id: null,
        apple_calendar_name: null,
        lead_calendar_sync_state: null,
        ...pickWritable(fields),
        name: fields.name.trim(),
        id: workspace().nextBusinessId++,
        is_personal: false,
      };
      workspace().businesses.push(created);
      sendJson(res, 201, created);
    }),
  );

  router.add(
    "PATCH",
    "/businesses/:id",
    withUser(store, ({ res, params, body }) => {
      const business = find(businessId(params));
      if (!business) return notFound(res);
      const fields = objectBody(body) ?? {};
      const errors = businessErrors(fields, { required: false });
      if (errors.length > 0) return sendValidationError(res, errors);
      Object.assign(business, pickWritable(fields));
      if (typeof fields.name === "string") business.name = fields.name.trim();
      sendJson(res, 200, business);
    }),
  );

  router.add(
    "DELETE",
    "/businesses/:id",
    withUser(store, ({ res, params }) => {
      const business = find(businessId(params));
      if (!business) return notFound(res);
      if (business.is_personal) return sendJson(res, 400, { detail: "The personal workspace cannot be deleted." });
      const state = workspace();
      state.businesses = state.businesses.filter((entry) => entry !== business);
      state.deleted.push(business);
      if (state.active_business_id === business.id) state.active_business_id = state.businesses[0]?.id ?? null;
      if (state.primary_business_id === business.id) state.primary_business_id = null;
      sendNoContent(res);
    }),
  );

  router.add(
    "POST",
    "/businesses/:id/activate",
    withUser(store, ({ res, params }) => {
      const business = find(businessId(params));
      if (!business) return notFound(res);
      workspace().active_business_id = business.id;
      sendJson(res, 200, { active_business_id: business.id });
    }),
  );

  router.add(
    "POST",
    "/businesses/:id/restore",
    withUser(store, ({ res, params }) => {
      const id = businessId(params);
      const state = workspace();
      const business = state.deleted.find((entry) => entry.id === id);
      if (!business) return notFound(res);
      state.deleted = state.deleted.filter((entry) => entry !== business);
      state.businesses.push(business);
      sendJson(res, 200, business);
    }),
  );

  router.add(
    "GET",
    "/personal-workspace",
    withUser(store, ({ res, user }) => {
      sendJson(res, 200, store.personalWorkspaces.get(user.id) ?? DEFAULT_PERSONAL_WORKSPACE);
    }),
  );

  router.add(
    "PATCH",
    "/personal-workspace",
    withUser(store, ({ res, user, body }) => {
      const fields = objectBody(body) ?? {};
      const current = store.personalWorkspaces.get(user.id) ?? DEFAULT_PERSONAL_WORKSPACE;
      const errors = [];
      const name = Object.hasOwn(fields, "name") ? (typeof fields.name === "string" ? fields.name.trim() : "") : current.name;
      if (!name) errors.push(problem("name", "missing", "Field required"));
      else if (name.length > 80) errors.push(problem("name", "string_too_long", "Name must be at most 80 characters"));
      const color = Object.hasOwn(fields, "color") ? fields.color : current.color;
      if (!COLOR.test(String(color))) errors.push(problem("color", "value_error", "Value error, Color must be # followed by six hex digits"));
      if (errors.length > 0) return sendValidationError(res, errors);
      const updated = { name, color };
      store.personalWorkspaces.set(user.id, updated);
      sendJson(res, 200, updated);
    }),
  );
}
