// Request routing of the stand-in: a health endpoint, the /api/v1 tree, the
// built web interface on the same origin, and (when enabled) test controls.
import http from "node:http";
import { Router } from "./router.mjs";
import { HttpError, MAX_BODY_BYTES, answerSameOriginOnly, readJsonBody, sendJson, sendNoContent } from "./http.mjs";
import { isLoopbackHost, isOwnOrigin } from "./loopback.mjs";
import { createStore } from "./store/index.mjs";
import { ServiceControls } from "./control.mjs";
import { serveStatic } from "./staticFiles.mjs";
import { mountRoutes } from "./routes/index.mjs";
import { PAPERWORK_BODY_BYTES } from "./routes/employees/employeeRecords.mjs";

// A supplier price file of up to 5 MB arrives as Base64 text inside JSON.
const PRICE_FILE_PATH = /\/finance\/businesses\/\d+\/suppliers\/\d+\/imports\/(preview|apply)$/;
const PRICE_FILE_BODY_BYTES = 7 * 1024 * 1024;
// A report photo arrives as a JPEG data URL of up to 7,000,000 characters, with its caption and key.
const REPORT_PHOTO_PATH = /\/field-forms\/reports\/[^/]+\/photos$/;
const REPORT_PHOTO_BODY_BYTES = 7_000_000 + 16 * 1024;
// A company document of up to 5 MiB arrives as a data URL with its title and name.
const DOCUMENT_UPLOAD_PATH = /\/documents\/?$/;
const DOCUMENT_UPLOAD_BODY_BYTES = 7 * 1024 * 1024;
// Employee paperwork arrives as a data URL of a file of up to 5 MB.
const PAPERWORK_PATH = /^\/api\/v1\/employees\/[^/]+\/paperwork$/;
function bodyLimitFor(pathname) {
  if (PRICE_FILE_PATH.test(pathname)) return PRICE_FILE_BODY_BYTES;
  if (DOCUMENT_UPLOAD_PATH.test(pathname)) return DOCUMENT_UPLOAD_BODY_BYTES;
  if (PAPERWORK_PATH.test(pathname)) return PAPERWORK_BODY_BYTES;
  return REPORT_PHOTO_PATH.test(pathname) ? REPORT_PHOTO_BODY_BYTES : MAX_BODY_BYTES;
}

const CORS_HEADERS = {
  "Access-Control-Allow-Origin": "*",
  "Access-Control-Allow-Methods": "GET, HEAD, POST, PUT, PATCH, DELETE, OPTIONS",
  "Access-Control-Allow-Headers": "Authorization, Content-Type, X-Velmora-Account-Link",
  "Access-Control-Max-Age": "600",
};
const BODY_METHODS = new Set(["POST", "PUT", "PATCH", "DELETE"]);

const TEST_ROUTE_PREFIX = "/api/v1/__test__/";

/**
 * Options: `store` (the in-memory data), `staticDir` (a built web interface to
 * serve, or null), `controls` (true to enable /__control and /api/v1/__test__
 * for tests), `router` (the API routes; built from routes/index.mjs by default),
 * `printAccountLinks` (write each e-mailed account link to the console; on by
 * default without the controls, where no test can read the outbox).
 * Each server has its own store, so servers in one process never share data.
 * The server exposes `server.store` and, with controls, `server.controls`.
 */
export function createServiceServer({
  store = createStore(),
  controls = false,
  router = createApiRouter(store, { controls }),
  staticDir = null,
  printAccountLinks = !controls,
} = {}) {
  const serviceControls = controls ? new ServiceControls(store) : null;
  // Listening on TCP, the server's address is an AddressInfo, never a pipe's name.
  const port = () => /** @type {import("node:net").AddressInfo | null} */ (server.address())?.port;
  if (printAccountLinks) {
    store.deliverMail = ({ to, kind, link }) =>
      console.log(`[stand-in mail] to ${to}: ${kind} http://127.0.0.1:${port()}${link}`);
  }

  async function handleApi(req, res, url) {
    if (req.method === "OPTIONS") return sendNoContent(res, CORS_HEADERS);
    let bodyBytes = 0;
    const body = BODY_METHODS.has(req.method)
      ? await readJsonBody(req, { limit: bodyLimitFor(url.pathname), onSize: (size) => (bodyBytes = size) })
      : undefined;
    let finish = null;
    if (serviceControls) {
      serviceControls.record(req, url, body);
      if (serviceControls.applyOutage(req, res)) return;
      const fault = serviceControls.applyFault(req, res, url);
      if (fault === "drop") finish = serviceControls.dropAnswer(req, res);
      else if (fault) return;
    }
    try {
      const handled = await router.handle(req, res, url, { body, bodyBytes });
      if (!handled) sendJson(res, 404, { detail: "Not found" });
    } finally {
      finish?.();
    }
  }

  const server = http.createServer(async (req, res) => {
    try {
      const url = new URL(req.url, "http://127.0.0.1");
      // Under test, every request gets a connection of its own: a browser silently resends a
      // request whose reused connection fails, which would make injected failures inexact.
      if (serviceControls) res.setHeader("Connection", "close");
      if (!isLoopbackHost(req.headers.host, port())) return sendJson(res, 421, { detail: "Unknown host." });
      const controlRoute = url.pathname.startsWith("/__control/") || url.pathname.startsWith(TEST_ROUTE_PREFIX);
      if (serviceControls && controlRoute) {
        // Test controls hand out tokens and account links: only for the tests, never another site.
        answerSameOriginOnly(res);
        if (!isOwnOrigin(req.headers.origin, port()))
          return sendJson(res, 403, { detail: "Test controls answer only to the stand-in's own origin." });
      }
      if (url.pathname === "/health") {
        if (serviceControls?.applyOutage(req, res)) return;
        return sendJson(res, 200, { status: "ok" });
      }
      if (serviceControls && url.pathname.startsWith("/__control/")) return await serviceControls.handle(req, res, url);
      if (url.pathname.startsWith("/api/v1/")) return await handleApi(req, res, url);
      if ((req.method === "GET" || req.method === "HEAD") && (await serveStatic(staticDir, req, res, url))) return;
      sendJson(res, 404, { detail: "Not found" });
    } catch (error) {
      if (error instanceof HttpError && !res.headersSent)
        return sendJson(res, error.status, { detail: error.detail }, error.headers);
      console.error("VELMORA local service error", error);
      if (!res.headersSent) sendJson(res, 500, { detail: "Internal server error" });
    }
  });
  server.on("close", () => serviceControls?.releaseHungRequests());
  return Object.assign(server, { store, controls: serviceControls });
}

/** The /api/v1 routes of every module in routes/index.mjs on one store. */
export function createApiRouter(store, { controls = false } = {}) {
  return mountRoutes(new Router("/api/v1", { store }), { controls });
}
