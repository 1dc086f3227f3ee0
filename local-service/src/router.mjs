// A method + path router with ":param" segments. Routes are declared as data
// (see routes/index.mjs); the router runs their access checks and validation
// before the handler and turns what the handler returns or throws into the answer.
import { HttpError, Reply, readJsonBody, sendJson } from "./http.mjs";
import { AREAS, ROLES, requireArea, requireCustomer, requireOperator, requireRole, requireUser } from "./access.mjs";
import { validate } from "./validation.mjs";

/**
 * One declared route (routes/index.mjs tells what each key asks for).
 * @typedef {object} RouteDefinition
 * @property {string} method
 * @property {string} path
 * @property {string} [access] "customer" unless "public", "user" or "operator"
 * @property {string} [role] the least standing (one of ROLES); a customer route must name it
 * @property {string | string[] | null} [area] the area (or any of a list); null for none; a customer route must name it
 * @property {string | { area?: string, role?: string }} [refusal] the 403 text, or one per check
 * @property {object} [body] the body's schema
 * @property {object} [query] the query's schema
 * @property {boolean} [partial] the body may leave fields out
 * @property {(context: any) => unknown} handler
 */

const ACCESS = new Set(["public", "user", "customer", "operator"]);
const BODY_METHODS = new Set(["POST", "PUT", "PATCH", "DELETE"]);

function compile(prefix, pattern) {
  const names = [];
  const source = pattern
    .split("/")
    .map((part) => {
      if (part.startsWith(":")) {
        names.push(part.slice(1));
        return "([^/]+)";
      }
      return part.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
    })
    .join("/");
  return { regex: new RegExp(`^${prefix}${source}/?$`), names };
}

/** Sends a handler's result: a Reply, a JSON value (200), or nothing when it answered itself; a long list settles once written. */
function sendResult(res, result) {
  if (result instanceof Reply) return result.send(res);
  if (result !== undefined) return sendJson(res, 200, result);
  if (!res.headersSent) throw new Error("a route returned no answer");
}

/** The refusal text of one check: the declaration's own text, or the one it gives that check. */
function refusalFor(refusal, check) {
  return typeof refusal === "object" ? refusal[check] : refusal;
}

/**
 * Why a declaration cannot be mounted, or null: a customer route names its least
 * role and its area (null when every member may use it), both known values.
 * @param {RouteDefinition} definition
 */
export function declarationProblem({ access = "customer", role, area }) {
  if (role !== undefined && !ROLES.includes(role)) return `unknown role ${role}`;
  const areas = Array.isArray(area) ? area : area === undefined || area === null ? [] : [area];
  if ((Array.isArray(area) && area.length === 0) || areas.some((entry) => !AREAS.includes(entry))) return `unknown area ${area}`;
  if (access !== "customer") return null;
  if (role === undefined) return "a customer route names its least role";
  if (area === undefined) return "a customer route names its area (null for none)";
  return null;
}

/**
 * The checks a declaration asks for, in the service's order: who (401/403),
 * then what (422). Sets ctx.user, ctx.customer, ctx.input and ctx.queryInput.
 */
function prepare(definition, context) {
  const { access = "customer", role, area, refusal, body, query, partial = false } = definition;
  if (access === "customer") requireCustomer(context);
  else if (access === "operator") requireOperator(context);
  else if (access === "user") requireUser(context);
  if (role) requireRole(context.user, role, refusalFor(refusal, "role"));
  if (area) requireArea(context.user, area, refusalFor(refusal, "area"));
  if (query) context.queryInput = validate(query, context.query, { where: "query" });
  if (body) context.input = validate(body, context.body, { partial });
}

export class Router {
  constructor(prefix, { store = null } = {}) {
    this.prefix = prefix;
    this.store = store;
    this.routes = [];
  }

  /** A hand-written route: `handler(context)` answers on `context.res` itself. */
  add(method, pattern, handler) {
    this.routes.push({ method, ...compile(this.prefix, pattern), handler });
    return this;
  }

  /**
   * A declared route: {method, path, access?, role?, area?, refusal?, body?, query?, partial?, handler}.
   * The handler gets the context (req, res, url, params, body, bodyBytes, query, store, user,
   * token, customer, input, queryInput) and returns a JSON value, a Reply, or throws.
   * @param {RouteDefinition} definition
   */
  route(definition) {
    const { method, path, access = "customer", handler } = definition;
    if (!ACCESS.has(access)) throw new Error(`${method} ${path}: unknown access ${access}`);
    if (typeof handler !== "function") throw new Error(`${method} ${path}: no handler`);
    const problem = declarationProblem(definition);
    if (problem) throw new Error(`${method} ${path}: ${problem}`);
    return this.add(method, path, async (context) => {
      prepare(definition, context);
      await sendResult(context.res, await handler(context));
    });
  }

  /** Finds and runs the route; false when none matches. `body` may be read beforehand. */
  async handle(req, res, url, options = {}) {
    for (const route of this.routes) {
      if (route.method !== req.method) continue;
      const match = route.regex.exec(url.pathname);
      if (!match) continue;
      let params;
      try {
        params = Object.fromEntries(route.names.map((name, i) => [name, decodeURIComponent(match[i + 1])]));
      } catch {
        sendJson(res, 404, { detail: "Not found" });
        return true;
      }
      const context = { req, res, url, params, query: url.searchParams, store: this.store, bodyBytes: options.bodyBytes ?? 0 };
      try {
        context.body =
          "body" in options
            ? options.body
            : BODY_METHODS.has(req.method)
              ? await readJsonBody(req, { onSize: (size) => (context.bodyBytes = size) })
              : undefined;
        await route.handler(context);
      } catch (error) {
        if (!(error instanceof HttpError) || res.headersSent) throw error;
        sendJson(res, error.status, { detail: error.detail }, error.headers);
      }
      return true;
    }
    return false;
  }
}
