// Serves the built web interface on the stand-in's own origin, so the page and
// its /api/v1 share one loopback origin. Paths without a file extension fall
// back to index.html (the interface routes them); a missing asset is a 404.
import { createReadStream } from "node:fs";
import { stat } from "node:fs/promises";
import path from "node:path";
import { sendJson } from "./http.mjs";

const MIME_TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".ico": "image/x-icon",
  ".woff2": "font/woff2",
  ".map": "application/json",
  ".txt": "text/plain; charset=utf-8",
};

async function fileAt(root, pathname) {
  let decoded;
  try {
    decoded = decodeURIComponent(pathname);
  } catch {
    return null;
  }
  if (decoded.includes("\0")) return null;
  const resolved = path.resolve(root, `.${path.posix.normalize(decoded)}`);
  // Never serve anything outside the build folder.
  if (resolved !== root && !resolved.startsWith(root + path.sep)) return null;
  try {
    const info = await stat(resolved);
    return info.isFile() ? resolved : null;
  } catch {
    return null;
  }
}

function contentType(file) {
  const name = path.basename(file);
  if (name === "apple-app-site-association") return "application/json";
  return MIME_TYPES[path.extname(file)] ?? "application/octet-stream";
}

function sendFile(req, res, file) {
  const headers = { "Content-Type": contentType(file) };
  // The page must always pick up a new build; hashed assets may be cached.
  headers["Cache-Control"] = file.includes(`${path.sep}app-assets${path.sep}`)
    ? "public, max-age=31536000, immutable"
    : "no-cache";
  if (path.basename(file) === "sw.js" || path.basename(file) === "chat-notifications-sw.js")
    headers["Service-Worker-Allowed"] = "/";
  res.writeHead(200, headers);
  if (req.method === "HEAD") return res.end();
  createReadStream(file).pipe(res);
}

/** Handles a GET or HEAD outside /api/v1; false when there is no build to serve. */
export async function serveStatic(root, req, res, url) {
  if (!root) return false;
  const absoluteRoot = path.resolve(root);
  const file = await fileAt(absoluteRoot, url.pathname);
  if (file) return (sendFile(req, res, file), true);
  const lastSegment = url.pathname.split("/").pop() ?? "";
  if (lastSegment.includes(".")) return (sendJson(res, 404, { detail: "Not found" }), true);
  const index = await fileAt(absoluteRoot, "/index.html");
  if (!index) return false;
  sendFile(req, res, index);
  return true;
}
