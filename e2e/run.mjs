// End-to-end run: starts the local service stand-in (serving the built
// interface on the API's own origin, test controls on), runs every
// e2e/tests/*.test.mjs and local-service/tests/*.test.mjs with `node --test`
// one file at a time (they share the stand-in), prints a summary and exits
// non-zero on any failure.
//
//   node e2e/run.mjs                 the build in dist-windows, port from VELMORA_API_BASE_URL (8787)
//   node e2e/run.mjs --build         first builds the interface privately for a free port
//   node e2e/run.mjs e2e/tests/x.test.mjs   only the given files
//
// Environment: VELMORA_E2E_DIST (a built interface), VELMORA_E2E_PORT.
import { spawn } from "node:child_process";
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { createServiceServer } from "../local-service/src/app.mjs";

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const args = process.argv.slice(2);
const privateBuild = args.includes("--build");
const selectedFiles = args.filter((arg) => !arg.startsWith("--"));

function portOfBaseUrl() {
  const base = process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:8787/api/v1";
  return Number(new URL(base).port || 80);
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

function run(command, commandArgs, options = {}) {
  return new Promise((resolve) => {
    const child = spawn(command, commandArgs, { cwd: repoRoot, stdio: "inherit", ...options });
    child.on("exit", (code, signal) => resolve(signal ? 1 : code ?? 1));
  });
}

function testFiles() {
  if (selectedFiles.length > 0) return selectedFiles;
  const files = [];
  for (const folder of ["local-service/tests", "e2e/tests"]) {
    const absolute = path.join(repoRoot, folder);
    if (!existsSync(absolute)) continue;
    for (const name of readdirSync(absolute).sort()) if (name.endsWith(".test.mjs")) files.push(path.join(folder, name));
  }
  return files;
}

/** A build made for another API address would talk past the stand-in: say so up front. */
function warnWhenBuiltForAnotherAddress(distDir, port) {
  try {
    const html = readFileSync(path.join(distDir, "index.html"), "utf8");
    const entry = /src="\/(app-assets\/index-[^"]+\.js)"/.exec(html)?.[1];
    if (!entry) return;
    const expected = `http://127.0.0.1:${port}/api/v1`;
    if (!readFileSync(path.join(distDir, entry), "utf8").includes(expected)) {
      console.warn(`Warning: the interface in ${distDir} was not built for ${expected}; its requests will miss the stand-in.`);
    }
  } catch {
    // Nothing to compare against: the tests will tell.
  }
}

function listen(server, port) {
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", resolve);
  });
}

async function main() {
  let port = Number(process.env.VELMORA_E2E_PORT ?? 0) || portOfBaseUrl();
  let distDir = process.env.VELMORA_E2E_DIST ?? path.join(repoRoot, "dist-windows");
  let temporaryDist = null;

  if (privateBuild) {
    port = await freePort();
    temporaryDist = await mkdtemp(path.join(os.tmpdir(), "velmora-e2e-dist-"));
    distDir = temporaryDist;
    console.log(`Building the interface for http://127.0.0.1:${port}/api/v1 into ${distDir}`);
    const env = { ...process.env, VELMORA_API_BASE_URL: `http://127.0.0.1:${port}/api/v1` };
    const code = await run("npx", ["vite", "build", "--logLevel", "warn", "--outDir", distDir, "--emptyOutDir"], { env });
    if (code !== 0) throw new Error("The interface build failed.");
  }
  if (!existsSync(path.join(distDir, "index.html"))) {
    throw new Error(`No built interface in ${distDir}: run "make web" (or node e2e/run.mjs --build) first.`);
  }

  warnWhenBuiltForAnotherAddress(distDir, port);
  const server = createServiceServer({ staticDir: distDir, controls: true });
  try {
    await listen(server, port);
  } catch (error) {
    throw new Error(`Port ${port} is busy (${error.code}); stop what uses it or run with --build for a private port.`);
  }
  const serviceUrl = `http://127.0.0.1:${port}`;
  console.log(`Local service for the end-to-end tests on ${serviceUrl}`);

  const files = testFiles();
  const started = Date.now();
  let code = 1;
  try {
    code = await run(process.execPath, ["--test", "--test-concurrency=1", "--test-reporter=spec", ...files], {
      env: {
        ...process.env,
        VELMORA_E2E_SERVICE_URL: serviceUrl,
        VELMORA_E2E_DIST_DIR: distDir,
        // The desktop build talks to the API base it was built with; a private build's port is not it.
        VELMORA_E2E_DESKTOP: !privateBuild && port === portOfBaseUrl() ? "1" : "0",
      },
    });
  } finally {
    server.close();
    server.closeAllConnections();
    if (temporaryDist) await rm(temporaryDist, { recursive: true, force: true });
  }
  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  console.log(
    code === 0
      ? `\nEnd-to-end tests PASSED (${files.length} files, ${seconds} s)`
      : `\nEnd-to-end tests FAILED (exit ${code}, ${files.length} files, ${seconds} s): see the failures above`,
  );
  return code;
}

main().then(
  (code) => process.exit(code),
  (error) => {
    console.error(`\nEnd-to-end tests FAILED: ${error.message}`);
    process.exit(1);
  },
);
