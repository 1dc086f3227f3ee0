// End-to-end run: runs every e2e/tests/*.test.mjs and local-service/tests/*.test.mjs
// with `node --test`, spread over parallel workers, prints each file's report as
// it finishes, then a summary, and exits non-zero on any failure.
//
//   node e2e/run.mjs                 the build in dist-windows, made for VELMORA_API_BASE_URL (port 8787)
//   node e2e/run.mjs --build         first builds the interface privately
//   node e2e/run.mjs --workers 2     two workers (default: half the processors; also VELMORA_E2E_WORKERS)
//   node e2e/run.mjs e2e/tests/x.test.mjs   only the given files
//
// Every worker runs its files one at a time against a stand-in of its own (own
// process, port and data, test controls on) that serves the built interface on
// the API's own origin, pointed at that stand-in, and keeps one Chromium running
// in which each browser a file opens is a fresh context of its own. The first worker's stand-in
// listens on the API address the desktop build was compiled with, so it also
// runs the desktop-shell files, first; a private build (--build) uses free
// ports only, and the desktop files then skip. A run of only the stand-in's own
// files (local-service/tests: they start private stand-ins and open no page)
// starts no worker stand-ins and needs no built interface.
//
// Environment: VELMORA_E2E_DIST (a built interface), VELMORA_E2E_PORT (the first worker's port).
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from "node:fs";
import { cp, mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { copyBuildForApiBase, isBuiltFor } from "./support/builtInterface.mjs";
import { runTestFile } from "./support/testFileRun.mjs";

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const SERVICE_PROCESS = path.join(repoRoot, "e2e/support/serviceProcess.mjs");
const BROWSER_PROCESS = path.join(repoRoot, "e2e/support/browserProcess.mjs");
// How long each file took when it last ran here, so that the longest start first.
const DURATIONS_FILE = path.join(repoRoot, "build/e2e-durations.json");
// The same from a run on a fresh clone, committed: the guess for files not run here yet
// (all of them on CI). Refresh it from build/e2e-durations.json after a whole run.
const COMMITTED_DURATIONS_FILE = path.join(repoRoot, "e2e/file-seconds.json");
const temporaryDirs = [];

function parseArguments(args) {
  const options = { privateBuild: false, workers: Number(process.env.VELMORA_E2E_WORKERS) || defaultWorkers(), files: [] };
  for (let index = 0; index < args.length; index += 1) {
    const arg = args[index];
    if (arg === "--build") options.privateBuild = true;
    else if (arg === "--workers" || arg.startsWith("--workers=")) {
      const value = arg === "--workers" ? args[(index += 1)] : arg.slice("--workers=".length);
      options.workers = Number(value);
      if (!Number.isInteger(options.workers) || options.workers < 1)
        throw new Error(`--workers needs a whole number of at least 1, not "${value}".`);
    } else if (arg.startsWith("--")) throw new Error(`Unknown option ${arg}.`);
    else options.files.push(arg);
  }
  return options;
}

/** Half the processors: each worker drives a browser or the desktop shell besides its stand-in (more workers only share the processors). */
function defaultWorkers() {
  return Math.max(1, Math.floor(os.availableParallelism() / 2));
}

function configuredApiBase() {
  return process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:8787/api/v1";
}

function apiBaseOfPort(port) {
  return `http://127.0.0.1:${port}/api/v1`;
}

function run(command, commandArgs, options = {}) {
  return new Promise((resolve) => {
    const child = spawn(command, commandArgs, { cwd: repoRoot, stdio: "inherit", ...options });
    child.on("exit", (code, signal) => resolve(signal ? 1 : (code ?? 1)));
  });
}

/** The browser files first: they take longest, and the stand-in's own files fill the gaps at the end. */
function allTestFiles() {
  const files = [];
  for (const folder of ["e2e/tests", "local-service/tests"]) {
    const absolute = path.join(repoRoot, folder);
    if (!existsSync(absolute)) continue;
    for (const name of readdirSync(absolute).sort()) if (name.endsWith(".test.mjs")) files.push(path.join(folder, name));
  }
  return files;
}

function readDurations() {
  return { ...readJsonOrEmpty(COMMITTED_DURATIONS_FILE), ...readJsonOrEmpty(DURATIONS_FILE) };
}

function readJsonOrEmpty(file) {
  try {
    return JSON.parse(readFileSync(file, "utf8"));
  } catch {
    return {};
  }
}

function recordDurations(durations, results) {
  for (const { file, seconds } of results) durations[file] = Math.round(seconds * 10) / 10;
  mkdirSync(path.dirname(DURATIONS_FILE), { recursive: true });
  writeFileSync(DURATIONS_FILE, `${JSON.stringify(durations, null, 2)}\n`);
}

/**
 * The longest files first, so that no long file starts when the others are
 * nearly done; a file not timed yet (a new one) may be long and goes first.
 * Files not timed keep the browser files before the stand-in's own and go
 * largest first within each: a larger file holds more steps, so it is the
 * better guess at a longer one than the name.
 */
function longestFirst(files, durations) {
  const expected = (file) => durations[file] ?? Number.POSITIVE_INFINITY;
  const sizeOf = (file) => {
    try {
      return statSync(path.resolve(repoRoot, file)).size;
    } catch {
      return 0; // a missing file fails when it runs, with node's own message
    }
  };
  const bytes = new Map(files.map((file) => [file, sizeOf(file)]));
  const untimedRank = (file) => (file.startsWith("e2e/tests/") ? 0 : 1);
  return [...files].sort((a, b) => {
    if (expected(a) !== expected(b)) return expected(b) > expected(a) ? 1 : -1;
    if (expected(a) !== Number.POSITIVE_INFINITY) return 0;
    return untimedRank(a) - untimedRank(b) || bytes.get(b) - bytes.get(a);
  });
}

function isDesktopFile(file) {
  return path.basename(file).startsWith("desktop-");
}

function isServiceFile(file) {
  return path.normalize(file).startsWith(`local-service${path.sep}`);
}

async function temporaryDir(prefix) {
  const dir = await mkdtemp(path.join(os.tmpdir(), prefix));
  temporaryDirs.push(dir);
  return dir;
}

/**
 * Starts a helper process (`script` with `args`) that prints one JSON line when
 * ready and stops when its standard input closes; answers {answer, child, stop}.
 */
function startHelper(script, args, name) {
  const child = spawn(process.execPath, [script, ...args], { cwd: repoRoot, stdio: ["pipe", "pipe", "inherit"] });
  const stop = () => {
    if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
    return new Promise((resolve) => {
      child.once("exit", resolve);
      child.stdin.end();
    });
  };
  return new Promise((resolve, reject) => {
    child.once("error", reject);
    child.once("exit", (code) => reject(new Error(`${name} ended early (exit ${code}).`)));
    createInterface({ input: child.stdout }).once("line", (line) => resolve({ answer: JSON.parse(line), child, stop }));
  });
}

/** Starts a stand-in process on `port` (0: any free one) serving `staticDir`; answers {port, origin, stop}. */
async function startService(port, staticDir) {
  const { answer, stop } = await startHelper(SERVICE_PROCESS, [String(port), staticDir], `The stand-in for port ${port}`);
  if (answer.error) {
    const reason = port
      ? `Port ${port} is busy (${answer.error}); stop what uses it or run with --build for private ports.`
      : answer.error;
    throw new Error(reason);
  }
  return { port: answer.port, origin: `http://127.0.0.1:${answer.port}`, stop };
}

/** The interface built for `apiBase`: dist-windows (or VELMORA_E2E_DIST), or a private build with --build. */
async function builtInterface(privateBuild, apiBase) {
  if (!privateBuild) {
    const dir = process.env.VELMORA_E2E_DIST ?? path.join(repoRoot, "dist-windows");
    if (!existsSync(path.join(dir, "index.html"))) {
      throw new Error(`No built interface in ${dir}: run "make web" (or node e2e/run.mjs --build) first.`);
    }
    return dir;
  }
  const dir = await temporaryDir("velmora-e2e-dist-");
  console.log(`Building the interface for ${apiBase} into ${dir}`);
  const env = { ...process.env, VELMORA_API_BASE_URL: apiBase };
  const code = await run("npx", ["vite", "build", "--logLevel", "warn", "--outDir", dir, "--emptyOutDir"], { env });
  if (code !== 0) throw new Error("The interface build failed.");
  return dir;
}

/**
 * Starts the workers' stand-ins, each serving the interface pointed at itself.
 * The first listens on `firstPort` (0: any free port), the others on free ports.
 */
async function startWorkers({ count, firstPort, privateBuild }) {
  const workers = [];
  try {
    for (let index = 0; index < count; index += 1) {
      const staticDir = await temporaryDir("velmora-e2e-worker-");
      const service = await startService(index === 0 ? firstPort : 0, staticDir);
      workers.push({ number: index + 1, service, staticDir, desktop: false, files: [], ran: 0, seconds: 0 });
    }
    const buildBase = privateBuild ? apiBaseOfPort(workers[0].service.port) : configuredApiBase();
    const distDir = await builtInterface(privateBuild, buildBase);
    const pointed = await isBuiltFor(distDir, buildBase);
    if (!pointed)
      console.warn(`Warning: the interface in ${distDir} was not built for ${buildBase}; its requests will miss the stand-ins.`);
    await Promise.all(
      workers.map(async (worker) => {
        const ownBase = apiBaseOfPort(worker.service.port);
        if (pointed && ownBase !== buildBase) await copyBuildForApiBase(distDir, worker.staticDir, buildBase, ownBase);
        else await cp(distDir, worker.staticDir, { recursive: true });
      }),
    );
    return workers;
  } catch (error) {
    await Promise.all(workers.map((worker) => worker.service.stop()));
    throw error;
  }
}

function sumCounts(results) {
  const total = { passed: 0, failed: 0, skipped: 0, todo: 0 };
  for (const { counts } of results) for (const key of Object.keys(total)) total[key] += counts[key];
  return total;
}

function describeCounts({ passed, failed, skipped, todo }) {
  return `${passed} passed, ${failed} failed, ${skipped} skipped${todo ? `, ${todo} todo` : ""}`;
}

function printResult(result, worker) {
  const verdict = result.code === 0 ? "passed" : "FAILED";
  process.stdout.write(
    `\n── ${result.file} · ${verdict} · ${result.seconds.toFixed(1)} s · worker ${worker.number}\n${result.report}\n`,
  );
}

function usesBrowser(file) {
  return file.startsWith("e2e/tests/") && !isDesktopFile(file);
}

/** The worker's running Chromium (in a process of its own), started on first use and again if it has gone. */
async function workerBrowser(worker) {
  if (!worker.browser) {
    const { answer, child, stop } = await startHelper(BROWSER_PROCESS, [], `Worker ${worker.number}'s browser`);
    const browser = { wsEndpoint: answer.wsEndpoint, stop };
    worker.browser = browser;
    child.once("exit", () => {
      if (worker.browser === browser) worker.browser = null;
    });
  }
  return worker.browser.wsEndpoint;
}

/** Each worker takes its own files first (the desktop ones), then the next shared file, until none is left. */
async function runFiles(workers, sharedFiles) {
  const results = [];
  const shared = [...sharedFiles];
  await Promise.all(
    workers.map(async (worker) => {
      const started = Date.now();
      const env = {
        ...(worker.service
          ? {
              VELMORA_E2E_SERVICE_URL: worker.service.origin,
              VELMORA_E2E_DIST_DIR: worker.staticDir,
              VELMORA_E2E_DESKTOP: worker.desktop ? "1" : "0",
            }
          : {}),
        ...(process.stdout.isTTY && !process.env.NO_COLOR ? { FORCE_COLOR: "1" } : {}),
      };
      for (let file = worker.files.shift() ?? shared.shift(); file; file = worker.files.shift() ?? shared.shift()) {
        const browserEnv = usesBrowser(file) ? { VELMORA_E2E_BROWSER_WS: await workerBrowser(worker) } : {};
        const result = await runTestFile(file, { cwd: repoRoot, env: { ...env, ...browserEnv } });
        result.worker = worker.number;
        worker.ran += 1;
        results.push(result);
        printResult(result, worker);
      }
      worker.seconds = (Date.now() - started) / 1000;
    }),
  );
  return results;
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const files = options.files.length > 0 ? options.files : allTestFiles();
  const compiledPort = Number(new URL(configuredApiBase()).port || 80);
  const firstPort = options.privateBuild ? 0 : Number(process.env.VELMORA_E2E_PORT ?? 0) || compiledPort;
  const count = Math.max(1, Math.min(options.workers, files.length));

  const started = Date.now();
  const workers = files.every(isServiceFile)
    ? Array.from({ length: count }, (_, index) => ({ number: index + 1, service: null, files: [], ran: 0, seconds: 0 }))
    : await startWorkers({ count, firstPort, privateBuild: options.privateBuild });
  // The desktop build talks to the API address it was compiled with: only a stand-in there serves it.
  const desktopWorker = workers[0].service?.port === compiledPort && !options.privateBuild ? workers[0] : null;
  if (desktopWorker) {
    desktopWorker.desktop = true;
    desktopWorker.files = files.filter(isDesktopFile);
  }
  const durations = readDurations();
  const sharedFiles = longestFirst(
    files.filter((file) => !desktopWorker || !isDesktopFile(file)),
    durations,
  );
  console.log(
    `${files.length} test files, ${workers.length} worker${workers.length === 1 ? "" : "s"}: ` +
      workers
        .map(
          (worker) => `${worker.number} on ${worker.service?.origin ?? "private stand-ins"}${worker.desktop ? " (desktop)" : ""}`,
        )
        .join(", "),
  );

  let results;
  try {
    results = await runFiles(workers, sharedFiles);
  } finally {
    await Promise.all(workers.map((worker) => Promise.all([worker.service?.stop(), worker.browser?.stop()])));
  }

  recordDurations(durations, results);
  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  const failedFiles = results.filter((result) => result.code !== 0);
  console.log(
    `\nWorkers: ${workers.map((worker) => `${worker.number}: ${worker.ran} files in ${worker.seconds.toFixed(1)} s`).join(" · ")}`,
  );
  if (failedFiles.length > 0)
    console.log(`Failed files:\n${failedFiles.map((result) => `  ${result.file} (worker ${result.worker})`).join("\n")}`);
  const summary = `${describeCounts(sumCounts(results))} (${files.length} files, ${workers.length} worker${workers.length === 1 ? "" : "s"}, ${seconds} s)`;
  console.log(
    failedFiles.length === 0
      ? `End-to-end tests PASSED: ${summary}`
      : `End-to-end tests FAILED: ${summary}: see the failures above`,
  );
  return failedFiles.length === 0 ? 0 : 1;
}

async function removeTemporaryDirs() {
  await Promise.all(temporaryDirs.map((dir) => rm(dir, { recursive: true, force: true })));
}

process.once("SIGINT", () => removeTemporaryDirs().finally(() => process.exit(130)));

main().then(
  async (code) => {
    await removeTemporaryDirs();
    process.exit(code);
  },
  async (error) => {
    await removeTemporaryDirs();
    console.error(`\nEnd-to-end tests FAILED: ${error.message}`);
    process.exit(1);
  },
);
