// One end-to-end worker's stand-in, in a process of its own: nothing a stand-in
// keeps per process (its clock, its test controls, module state) is shared
// between workers. Started by e2e/run.mjs:
//
//   node e2e/support/serviceProcess.mjs <port, 0 for any free one> <built interface folder>
//
// Prints one JSON line, {"port": N} once listening or {"error": "..."}, and
// stops when its standard input closes, so it never outlives the runner.
import { createServiceServer } from "../../local-service/src/app.mjs";

const [portText, staticDir] = process.argv.slice(2);
const server = createServiceServer({ staticDir, controls: true });

function stop() {
  server.closeAllConnections();
  server.close(() => process.exit(0));
  setTimeout(() => process.exit(0), 2000).unref();
}

server.once("error", (/** @type {NodeJS.ErrnoException} */ error) => {
  process.stdout.write(`${JSON.stringify({ error: error.code ?? error.message })}\n`);
  process.exit(1);
});
server.listen(Number(portText), "127.0.0.1", () => {
  // Listening on a TCP port, the address is never a pipe's name.
  const { port } = /** @type {import("node:net").AddressInfo} */ (server.address());
  process.stdout.write(`${JSON.stringify({ port })}\n`);
});
process.stdin.on("end", stop);
process.stdin.resume();
process.on("SIGTERM", stop);
