// The stand-in for a desktop-shell measurement: listens on the port of the API
// address the desktop build points at, serving no interface of its own (the
// shell carries its built interface).
import { once } from "node:events";
import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { createServiceServer } from "../../local-service/src/app.mjs";

/**
 * Starts the stand-in with its test controls on `apiBase`'s host and port.
 * `onRequest(req, res)`, when given, sees every request (e.g. to time answers).
 * Answers `{ server, close }`; `close` stops it and removes its scratch folder.
 */
export async function startBenchStandIn(apiBase, name, onRequest) {
  const staticDir = await mkdtemp(path.join(os.tmpdir(), `velmora-bench-${name}-static-`));
  const server = createServiceServer({ staticDir, controls: true });
  if (onRequest) server.on("request", onRequest);
  const close = async () => {
    server.close();
    server.closeAllConnections();
    await rm(staticDir, { recursive: true, force: true });
  };
  try {
    await once(server.listen(Number(apiBase.port || 80), apiBase.hostname), "listening");
  } catch (error) {
    await close();
    throw error;
  }
  return { server, close };
}
