// Test controls of the stand-in (enabled only when asked for): reset the data,
// set the service clock, grow the seed, read back the requests the API received,
// and make chosen API requests fail the way a real network or service can.
//
//   POST   /__control/reset  [{now?, frozen?}]   back to the seed (made for `now`, else the real
//                                               time); faults, outage and request log cleared
//   GET    /__control/clock                      {now, frozen, offset_ms}
//   PUT    /__control/clock  {now, frozen?}      the service's time from now on (runs on unless frozen);
//                                               the seed keeps its dates: reset with {now} to move them
//   DELETE /__control/clock                      back to the real time
//   POST   /__control/grow   {count?, customer_id?}   `count` more records (default 2000) per resource
//                                               for a customer (default 1), for benchmarks
//   POST   /__control/faults {path, method?, mode, status?, body?, times?}
//            path:  "/api/v1/auth/me", a prefix ending in "*", or a route pattern ("/api/v1/businesses/:id")
//            mode:  "disconnect" drops the connection, "hang" never answers, "respond" answers
//                   `status` with `body` (500, 409 …; a 422 gets a field list), "drop" runs the
//                   request (its changes happen) and then drops the connection instead of answering
//            times: how many requests (default 1, 0 = until cleared)
//   DELETE /__control/faults
//   POST   /__control/outage {mode?, status?}     every API request (and /health) fails until cleared:
//                                               "respond" with `status` (default 503) or "disconnect"
//   DELETE /__control/outage
//   GET    /__control/requests[?path=/api/v1/auth/me]   [{method, path, search, headers, body?}]
//            body: the JSON body, password fields redacted
//   DELETE /__control/requests
import { readJsonBody, sendJson, sendNoContent } from "./http.mjs";
import { valueError } from "./validation.mjs";

const FAULT_MODES = new Set(["disconnect", "hang", "respond", "drop"]);
const OUTAGE_MODES = new Set(["disconnect", "respond"]);
const LOGGED_HEADERS = ["authorization", "content-type", "x-velmora-account-link", "origin"];
const REQUEST_LOG_LIMIT = 2000;

// Passwords never enter the log: tests see that one was sent, not what it was.
function redacted(value) {
  if (Array.isArray(value)) return value.map(redacted);
  if (!value || typeof value !== "object") return value;
  return Object.fromEntries(
    Object.entries(value).map(([key, entry]) => [key, /password/i.test(key) ? "[redacted]" : redacted(entry)]),
  );
}

function pathMatcher(path) {
  if (path.endsWith("*")) return (pathname) => pathname.startsWith(path.slice(0, -1));
  if (!path.includes("/:")) return (pathname) => pathname === path;
  const source = path
    .split("/")
    .map((part) => (part.startsWith(":") ? "[^/]+" : part.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")))
    .join("/");
  const regex = new RegExp(`^${source}/?$`);
  return (pathname) => regex.test(pathname);
}

function injectedBody(status) {
  if (status === 422) return { detail: [valueError(["body"], "Injected failure")] };
  return { detail: "Injected failure" };
}

/** Sends a fault's or an outage's answer; true when the request was taken over. */
function fail(req, res, { mode, status, body }) {
  if (mode === "disconnect") {
    // A reset connection: the client sees a network failure.
    req.socket.resetAndDestroy();
  } else if (status === 204) {
    sendNoContent(res);
  } else {
    sendJson(res, status, body);
  }
}

export class ServiceControls {
  constructor(store) {
    this.store = store;
    this.faults = [];
    this.outage = null;
    this.requests = [];
    this.hungSockets = new Set();
  }

  /** Records an API request with its JSON body; called for every /api/v1 request before routing. */
  record(req, url, body) {
    const headers = Object.fromEntries(
      LOGGED_HEADERS.filter((name) => req.headers[name] !== undefined).map((name) => [name, req.headers[name]]),
    );
    const entry = { method: req.method, path: url.pathname, search: url.search, headers };
    if (body !== undefined && !(body && typeof body === "object" && "__invalid_json" in body)) entry.body = redacted(body);
    this.requests.push(entry);
    if (this.requests.length > REQUEST_LOG_LIMIT) this.requests.shift();
  }

  /** Answers a request during an outage; true when there is one. */
  applyOutage(req, res) {
    if (!this.outage) return false;
    fail(req, res, this.outage);
    return true;
  }

  /**
   * Applies the first matching fault. Returns false when none matched, true when the
   * request was answered (or dropped) by it, and "drop" when the caller must run the
   * request and then drop its answer (see dropAnswer).
   */
  applyFault(req, res, url) {
    const fault = this.faults.find((entry) => (!entry.method || entry.method === req.method) && entry.matches(url.pathname));
    if (!fault) return false;
    if (fault.remaining !== null && --fault.remaining <= 0) this.faults = this.faults.filter((entry) => entry !== fault);
    if (fault.mode === "drop") return "drop";
    if (fault.mode === "hang") {
      this.hungSockets.add(req.socket);
      req.socket.once("close", () => this.hungSockets.delete(req.socket));
    } else {
      fail(req, res, fault);
    }
    return true;
  }

  /** Lets a request run with its answer swallowed; call `finish` afterwards to drop the connection. */
  dropAnswer(req, res) {
    res.writeHead = () => res;
    res.setHeader = () => res;
    res.write = () => true;
    res.end = () => res;
    return () => req.socket.resetAndDestroy();
  }

  releaseHungRequests() {
    for (const socket of this.hungSockets) socket.destroy();
    this.hungSockets.clear();
  }

  clearFaults() {
    this.faults = [];
    this.outage = null;
    this.releaseHungRequests();
  }

  /** Handles a /__control request. */
  async handle(req, res, url) {
    const route = `${req.method} ${url.pathname}`;
    const body = ["POST", "PUT"].includes(req.method) ? await readJsonBody(req) : undefined;
    const handler = this.routes[route];
    if (!handler) return sendJson(res, 404, { detail: "Not found" });
    // A handler returns nothing (204), an answer to send, or the text of a refusal (400).
    const result = handler.call(this, body && typeof body === "object" ? body : {}, url);
    if (typeof result === "string") return sendJson(res, 400, { detail: result });
    if (result !== undefined) return sendJson(res, 200, result);
    sendNoContent(res);
  }

  routes = {
    "POST /__control/reset"(spec) {
      const problem = this.setClock(spec, { optional: true });
      if (problem) return problem;
      this.store.reset();
      this.clearFaults();
      this.requests = [];
    },
    "GET /__control/clock"() {
      return this.store.clock.describe();
    },
    "PUT /__control/clock"(spec) {
      return this.setClock(spec) ?? this.store.clock.describe();
    },
    "DELETE /__control/clock"() {
      this.store.clock.reset();
    },
    "POST /__control/grow"(spec) {
      const count = spec.count === undefined ? undefined : Number(spec.count);
      const customerId = spec.customer_id === undefined ? undefined : Number(spec.customer_id);
      if (count !== undefined && !(Number.isInteger(count) && count > 0 && count <= 100_000))
        return "count must be a whole number from 1 to 100000.";
      if (customerId !== undefined && !this.store.customers.get(customerId)) return "customer_id must name a customer.";
      return { grown: this.store.grow({ count, customerId }), count: count ?? null };
    },
    "POST /__control/faults"(spec) {
      const status = Number(spec.status ?? 500);
      if (typeof spec.path !== "string" || !spec.path.startsWith("/") || !FAULT_MODES.has(spec.mode)) {
        return "A fault needs a path beginning with / and a mode: disconnect, hang, respond or drop.";
      }
      if (spec.mode === "respond" && !(Number.isInteger(status) && status >= 200 && status <= 599)) {
        return "A responding fault needs a status from 200 to 599.";
      }
      const times = spec.times === undefined ? 1 : Number(spec.times);
      this.faults.push({
        matches: pathMatcher(spec.path),
        method: typeof spec.method === "string" ? spec.method.toUpperCase() : null,
        mode: spec.mode,
        status,
        body: spec.body ?? injectedBody(status),
        remaining: Number.isInteger(times) && times > 0 ? times : null,
      });
    },
    "DELETE /__control/faults"() {
      this.clearFaults();
    },
    "POST /__control/outage"(spec) {
      const mode = spec.mode ?? "respond";
      const status = Number(spec.status ?? 503);
      if (!OUTAGE_MODES.has(mode)) return "An outage's mode is respond or disconnect.";
      if (!(Number.isInteger(status) && status >= 400 && status <= 599)) return "An outage's status is from 400 to 599.";
      this.outage = { mode, status, body: spec.body ?? { detail: "Service unavailable" } };
    },
    "DELETE /__control/outage"() {
      this.outage = null;
    },
    "GET /__control/requests"(_spec, url) {
      const path = url.searchParams.get("path");
      return path ? this.requests.filter((entry) => entry.path === path) : this.requests;
    },
    "DELETE /__control/requests"() {
      this.requests = [];
    },
  };

  /** Sets the clock from {now, frozen}; a problem text when `now` is not an instant. */
  setClock(spec, { optional = false } = {}) {
    if (spec.now === undefined && optional) return void this.store.clock.reset();
    const instant = typeof spec.now === "string" ? Date.parse(spec.now) : NaN;
    if (Number.isNaN(instant)) return "now must be an ISO 8601 instant.";
    this.store.clock.set(instant, { frozen: spec.frozen === true });
  }
}
