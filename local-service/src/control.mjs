// Test controls of the stand-in (enabled only when asked for): reset the data,
// read back the requests the API received, and make chosen API requests fail
// the way a real network or service can: drop the connection, hang, or answer
// with a given status and body.
//
//   POST   /__control/reset                    back to the seed; faults and log cleared
//   POST   /__control/faults  {path, method?, mode, status?, body?, times?}
//            path: exact pathname ("/api/v1/auth/me") or a prefix ending in "*"
//            mode: "disconnect" | "hang" | "respond"; times: how many requests (default 1, 0 = until cleared)
//   DELETE /__control/faults
//   GET    /__control/requests[?path=/api/v1/auth/me]   [{method, path, search, headers}]
//   DELETE /__control/requests
import { readJsonBody, sendJson, sendNoContent } from "./http.mjs";

const MODES = new Set(["disconnect", "hang", "respond"]);
const LOGGED_HEADERS = ["authorization", "content-type", "x-velmora-account-link", "origin"];
const REQUEST_LOG_LIMIT = 2000;

export class ServiceControls {
  constructor(store) {
    this.store = store;
    this.faults = [];
    this.requests = [];
    this.hungSockets = new Set();
  }

  /** Records an API request; called for every /api/v1 request before routing. */
  record(req, url) {
    const headers = Object.fromEntries(
      LOGGED_HEADERS.filter((name) => req.headers[name] !== undefined).map((name) => [name, req.headers[name]]),
    );
    this.requests.push({ method: req.method, path: url.pathname, search: url.search, headers });
    if (this.requests.length > REQUEST_LOG_LIMIT) this.requests.shift();
  }

  /** Applies a matching fault; true when the request was taken over by it. */
  applyFault(req, res, url) {
    const fault = this.faults.find(
      (entry) =>
        (!entry.method || entry.method === req.method) &&
        (entry.path.endsWith("*") ? url.pathname.startsWith(entry.path.slice(0, -1)) : url.pathname === entry.path),
    );
    if (!fault) return false;
    if (fault.remaining !== null && --fault.remaining <= 0) this.faults = this.faults.filter((entry) => entry !== fault);
    if (fault.mode === "disconnect") {
      // A reset connection: the client sees a network failure.
      req.socket.resetAndDestroy();
    } else if (fault.mode === "hang") {
      this.hungSockets.add(req.socket);
      req.socket.once("close", () => this.hungSockets.delete(req.socket));
    } else if (fault.status === 204) {
      sendNoContent(res);
    } else {
      sendJson(res, fault.status, fault.body);
    }
    return true;
  }

  releaseHungRequests() {
    for (const socket of this.hungSockets) socket.destroy();
    this.hungSockets.clear();
  }

  clearFaults() {
    this.faults = [];
    this.releaseHungRequests();
  }

  /** Handles a /__control request. */
  async handle(req, res, url) {
    const route = `${req.method} ${url.pathname}`;
    if (route === "POST /__control/reset") {
      this.store.reset();
      this.clearFaults();
      this.requests = [];
      return sendNoContent(res);
    }
    if (route === "POST /__control/faults") {
      const spec = await readJsonBody(req);
      const mode = spec?.mode;
      const status = Number(spec?.status ?? 500);
      if (!spec || typeof spec.path !== "string" || !spec.path.startsWith("/") || !MODES.has(mode)) {
        return sendJson(res, 400, { detail: "A fault needs a path beginning with / and a mode: disconnect, hang or respond." });
      }
      if (mode === "respond" && !(Number.isInteger(status) && status >= 200 && status <= 599)) {
        return sendJson(res, 400, { detail: "A responding fault needs a status from 200 to 599." });
      }
      const times = spec.times === undefined ? 1 : Number(spec.times);
      this.faults.push({
        path: spec.path,
        method: typeof spec.method === "string" ? spec.method.toUpperCase() : null,
        mode,
        status,
        body: spec.body ?? { detail: "Injected failure" },
        remaining: Number.isInteger(times) && times > 0 ? times : null,
      });
      return sendNoContent(res);
    }
    if (route === "DELETE /__control/faults") {
      this.clearFaults();
      return sendNoContent(res);
    }
    if (route === "GET /__control/requests") {
      const path = url.searchParams.get("path");
      return sendJson(res, 200, path ? this.requests.filter((entry) => entry.path === path) : this.requests);
    }
    if (route === "DELETE /__control/requests") {
      this.requests = [];
      return sendNoContent(res);
    }
    return sendJson(res, 404, { detail: "Not found" });
  }
}
