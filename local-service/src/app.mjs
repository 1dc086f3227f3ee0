// Request routing of the stand-in: a health endpoint, the /api/v1 tree, the
// built web interface on the same origin, and (when enabled) test controls.
import http from "node:http";
import { Router } from "./router.mjs";
import { sendJson, sendNoContent } from "./http.mjs";
import { createStore } from "./store/index.mjs";
import { ServiceControls } from "./control.mjs";
import { serveStatic } from "./staticFiles.mjs";
import { register as registerAuth } from "./routes/auth.mjs";
import { register as registerBusinesses } from "./routes/businesses.mjs";
import { register as registerAuthSession } from "./routes/authSession.mjs";
import { register as registerNativeHandoff } from "./routes/nativeHandoff.mjs";
import { register as registerShellSettings } from "./routes/shellSettings.mjs";
import { register as registerSearch } from "./routes/search.mjs";
import { register as registerAnnouncements } from "./routes/announcements.mjs";
import { register as registerFormAvailability } from "./routes/formAvailability.mjs";
import { register as registerAccountGrants } from "./routes/accountGrants.mjs";
import { register as registerAccountAccess } from "./routes/accountAccess.mjs";
import { register as registerMaintenance } from "./routes/maintenance.mjs";
import { register as registerPublicReviews } from "./routes/publicReviews.mjs";

const CORS_HEADERS = {
  "Access-Control-Allow-Origin": "*",
  "Access-Control-Allow-Methods": "GET, HEAD, POST, PUT, PATCH, DELETE, OPTIONS",
  "Access-Control-Allow-Headers": "Authorization, Content-Type, X-Velmora-Account-Link",
  "Access-Control-Max-Age": "600",
};

/**
 * Options: `store` (the in-memory data), `staticDir` (a built web interface to
 * serve, or null), `controls` (true to enable /__control for tests).
 * The server exposes `server.store` and, with controls, `server.controls`.
 */
export function createServiceServer({ store = createStore(), controls = false, router = createApiRouter(store, { controls }), staticDir = null } = {}) {
  const serviceControls = controls ? new ServiceControls(store) : null;
  const server = http.createServer(async (req, res) => {
    try {
      const url = new URL(req.url, "http://127.0.0.1");
      // Under test, every request gets a connection of its own: a browser silently resends a
      // request whose reused connection fails, which would make injected failures inexact.
      if (serviceControls) res.setHeader("Connection", "close");
      if (url.pathname === "/health") return sendJson(res, 200, { status: "ok" });
      if (serviceControls && url.pathname.startsWith("/__control/")) return await serviceControls.handle(req, res, url);
      if (url.pathname.startsWith("/api/v1/")) {
        if (req.method === "OPTIONS") return sendNoContent(res, CORS_HEADERS);
        if (serviceControls) {
          serviceControls.record(req, url);
          if (serviceControls.applyFault(req, res, url)) return;
        }
        const handled = await router.handle(req, res, url);
        if (!handled) sendJson(res, 404, { detail: "Not found" });
        return;
      }
      if ((req.method === "GET" || req.method === "HEAD") && (await serveStatic(staticDir, req, res, url))) return;
      sendJson(res, 404, { detail: "Not found" });
    } catch (error) {
      console.error("VELMORA local service error", error);
      if (!res.headersSent) sendJson(res, 500, { detail: "Internal server error" });
    }
  });
  server.store = store;
  server.controls = serviceControls;
  server.on("close", () => serviceControls?.releaseHungRequests());
  return server;
}

export function createApiRouter(store, { controls = false } = {}) {
  const router = new Router("/api/v1");
  // Each feature registers its routes with the shared store here; test-only
  // routes (below /api/v1/__test__) exist only with the test controls.
  registerAuth(router, store);
  registerBusinesses(router, store);
  registerAuthSession(router, store, { testControls: controls });
  registerNativeHandoff(router, store);
  registerShellSettings(router, store);
  registerSearch(router, store);
  registerAnnouncements(router, store, { testControls: controls });
  registerFormAvailability(router, store, { testControls: controls });
  registerAccountGrants(router, store, { testControls: controls });
  registerAccountAccess(router, store, { testControls: controls });
  registerMaintenance(router, store, { testControls: controls });
  registerPublicReviews(router, store, { testControls: controls });
  return router;
}
