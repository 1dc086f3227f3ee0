// Runs one test file with `node --test` and keeps its whole report, so that
// files running side by side in several workers print one after the other.
import { spawn } from "node:child_process";
import { mkdtemp, readFile, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const COUNTS_REPORTER = fileURLToPath(new URL("./testCounts.mjs", import.meta.url));
// The closing totals node:test's default reporter prints for one file; the runner prints totals of its own.
// eslint-disable-next-line no-control-regex -- a coloured report wraps each line in escape sequences
const FILE_TOTALS = /^(\x1b\[[0-9;]*m)*ℹ (tests|suites|pass|fail|cancelled|skipped|todo|duration_ms) [\d.]+(\x1b\[[0-9;]*m)*$/;

/**
 * Runs `file` (relative to `cwd`) with the extra environment `env`. Answers
 * {file, code, seconds, report, counts}; `counts` holds passed, failed,
 * skipped and todo, with a file that failed outside any test as one failure.
 */
export async function runTestFile(file, { cwd, env }) {
  const scratch = await mkdtemp(path.join(os.tmpdir(), "velmora-e2e-counts-"));
  const countsFile = path.join(scratch, "counts.json");
  const started = Date.now();
  const chunks = [];
  const code = await new Promise((resolve) => {
    const child = spawn(
      process.execPath,
      [
        "--test",
        "--test-reporter=spec",
        "--test-reporter-destination=stdout",
        `--test-reporter=${COUNTS_REPORTER}`,
        `--test-reporter-destination=${countsFile}`,
        file,
      ],
      { cwd, env: { ...process.env, ...env }, stdio: ["ignore", "pipe", "pipe"] },
    );
    child.stdout.on("data", (chunk) => chunks.push(chunk));
    child.stderr.on("data", (chunk) => chunks.push(chunk));
    child.on("error", (error) => {
      chunks.push(Buffer.from(`${error.message}\n`));
      resolve(1);
    });
    child.on("close", (exitCode, signal) => resolve(signal ? 1 : (exitCode ?? 1)));
  });
  const seconds = (Date.now() - started) / 1000;
  let counts = { passed: 0, failed: 0, skipped: 0, todo: 0 };
  try {
    counts = JSON.parse(await readFile(countsFile, "utf8"));
  } catch {
    // No counts: the file never reached the test runner; the exit code tells.
  }
  await rm(scratch, { recursive: true, force: true });
  if (code !== 0 && counts.failed === 0) counts.failed = 1;
  const report = Buffer.concat(chunks)
    .toString("utf8")
    .split("\n")
    .filter((line) => !FILE_TOTALS.test(line))
    .join("\n")
    .trimEnd();
  return { file, code, seconds, report, counts };
}
