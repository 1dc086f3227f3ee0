// One end-to-end worker's Chromium, served from a process of its own so that
// the workers' browser traffic never queues in one runner process. Started by
// e2e/run.mjs:
//
//   node e2e/support/browserProcess.mjs
//
// Prints one JSON line, {"wsEndpoint": "ws://..."} once the browser runs, and
// closes the browser and stops when its standard input closes.
import { launchBrowserServer } from "./browser.mjs";

const server = await launchBrowserServer();
let stopping = false;
function stop() {
  if (stopping) return;
  stopping = true;
  server.close().finally(() => process.exit(0));
  setTimeout(() => process.exit(0), 5000).unref();
}

// A browser that ends by itself ends the process, so the runner starts a new one.
server.on("close", () => stopping || process.exit(1));
process.stdout.write(`${JSON.stringify({ wsEndpoint: server.wsEndpoint() })}\n`);
process.stdin.on("end", stop);
process.stdin.resume();
process.on("SIGTERM", stop);
