// Request routing of the stand-in: a health endpoint and the /api/v1 tree.
import http from "node:http";
import { Router } from "./router.mjs";
import { sendJson } from "./http.mjs";

export function createServiceServer({ router = createApiRouter() } = {}) {
  return http.createServer(async (req, res) => {
    try {
      const url = new URL(req.url, "http://127.0.0.1");
      if (url.pathname === "/health") return sendJson(res, 200, { status: "ok" });
      if (!url.pathname.startsWith("/api/v1/")) return sendJson(res, 404, { detail: "Not found" });
      const handled = await router.handle(req, res, url);
      if (!handled) sendJson(res, 404, { detail: "Not found" });
    } catch (error) {
      console.error("VELMORA local service error", error);
      if (!res.headersSent) sendJson(res, 500, { detail: "Internal server error" });
    }
  });
}

export function createApiRouter() {
  const router = new Router("/api/v1");
  // Feature routes register themselves here as they are built.
  return router;
}
