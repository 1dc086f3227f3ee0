// In-memory stand-in of the hosted VELMORA REST API, loopback only.
// Usage: node local-service/server.mjs [--port 8787] [--static <dir>] [--controls]
//   --static   the built web interface to serve on the same origin (default: dist-windows when built)
//   --controls enable the /__control test endpoints (also VELMORA_SERVICE_CONTROLS=1)
import { existsSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { createServiceServer } from "./src/app.mjs";

function flagValue(name) {
  const index = process.argv.indexOf(name);
  return index >= 0 ? process.argv[index + 1] : undefined;
}

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const defaultStatic = path.join(repoRoot, "dist-windows");
const port = Number(flagValue("--port") ?? process.env.PORT ?? 8787);
const staticDir = flagValue("--static") ?? (existsSync(path.join(defaultStatic, "index.html")) ? defaultStatic : null);
const controls = process.argv.includes("--controls") || process.env.VELMORA_SERVICE_CONTROLS === "1";

const server = createServiceServer({ staticDir, controls });
server.listen(port, "127.0.0.1", () => {
  const { port: bound } = /** @type {import("node:net").AddressInfo} */ (server.address());
  console.log(`VELMORA local service on http://127.0.0.1:${bound}/api/v1`);
});

function stop() {
  server.close(() => process.exit(0));
  server.closeAllConnections();
}

for (const signal of ["SIGINT", "SIGTERM"]) process.on(signal, stop);
