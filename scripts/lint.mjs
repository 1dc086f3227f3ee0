// The code checks, check-only: ESLint, Prettier, and the TypeScript compiler
// over the web code and over the JavaScript run by Node; clang-format and
// clang-tidy over the shell's C++ (desktop/). The tools run side by side; each
// one's output follows in a fixed order with its wall time.
//
//   node scripts/lint.mjs [path…]            every checked folder, or only these
//   node scripts/lint.mjs --format [path…]   lays the code out with Prettier and clang-format instead
//   node scripts/lint.mjs --no-tidy [path…]  all but clang-tidy
//
// With paths, tsc runs only for the configurations that cover them, and the
// JavaScript check reports only errors in files under them (a file imported
// from elsewhere is checked, not reported); clang-tidy likewise checks the
// translation units with files under them (see scripts/clang-tidy.mjs, which
// also says what it needs of the desktop build).
//
// LINT_THREADS (default: half the processors) is how many runs of ESLint,
// Prettier and clang-format may go side by side; 1 keeps each tool to one run,
// the least processor time in all, for a run beside other work.
import { spawn } from "node:child_process";
import { readdirSync, statSync } from "node:fs";
import { availableParallelism } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { clangTidy, cppFiles } from "./clang-tidy.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const bin = (name) => path.join(root, "node_modules", ".bin", name);
// TypeScript 7's compiler, by path: `typescript` is TypeScript 6's API for ESLint's parser.
const tsc = path.join(root, "node_modules", "@typescript", "native", "bin", "tsc");

const EVERY_PATH = [
  "src",
  "local-service",
  "e2e",
  "bench",
  "scripts",
  "desktop/tests/gui",
  "web-build",
  "eslint.config.js",
  "vite.config.ts",
];
const WEB_PATHS = ["src", "web-build", "vite.config.ts"];
const NODE_PATHS = ["local-service", "e2e", "bench", "scripts", "desktop/tests/gui"];
// The shell's C++; of desktop/, the JavaScript tools see the GUI tests alone.
const CPP_ROOT = "desktop";
const GUI_TESTS = "desktop/tests/gui";

const args = process.argv.slice(2);
const format = args.includes("--format");
const tidy = !args.includes("--no-tidy");
const given = args.filter((arg) => !arg.startsWith("--")).map((arg) => path.relative(root, path.resolve(arg)) || ".");
const paths = given.length > 0 ? given : EVERY_PATH;
const threads = Math.max(1, Number(process.env.LINT_THREADS) || Math.floor(availableParallelism() / 2));
const started = Date.now();

/** Whether `file` is one of `scope` or lies under one of them. */
const within = (file, scope) => scope.some((entry) => entry === "." || file === entry || file.startsWith(`${entry}/`));

/** What the checked paths cover of `scope`: a checked path inside it, or an entry of it inside a checked path. */
function covered(scope) {
  const parts = new Set();
  for (const entry of paths) {
    if (within(entry, scope)) parts.add(entry);
    for (const item of scope) if (within(item, [entry])) parts.add(item);
  }
  return [...parts];
}

/** `entries` dealt out into at most `count` groups of about the same number of files (folders of 300 at most). */
function shards(entries, count) {
  const units = [];
  const expand = (entry) => {
    const full = path.join(root, entry);
    const folder = statSync(full, { throwIfNoEntry: false })?.isDirectory() ?? false;
    const size = folder ? readdirSync(full, { recursive: true }).length : 1;
    if (folder && size > 300) readdirSync(full).forEach((child) => expand(path.join(entry, child)));
    else units.push({ entry, size });
  };
  entries.forEach(expand);
  const groups = Array.from({ length: Math.min(count, units.length) }, () => ({ entries: [], size: 0 }));
  for (const { entry, size } of units.sort((a, b) => b.size - a.size)) {
    const smallest = groups.reduce((least, group) => (group.size < least.size ? group : least));
    smallest.entries.push(entry);
    smallest.size += size;
  }
  return groups.map((group) => group.entries);
}

/** Runs a command; resolves with its exit code and its output (both streams). */
function run(command, commandArgs) {
  return new Promise((resolve) => {
    const child = spawn(command, commandArgs, { cwd: root, stdio: ["ignore", "pipe", "pipe"] });
    let output = "";
    child.stdout.on("data", (chunk) => (output += chunk));
    child.stderr.on("data", (chunk) => (output += chunk));
    child.on("error", (error) => resolve({ code: 1, output: String(error) }));
    child.on("close", (code) => resolve({ code: code ?? 1, output }));
  });
}

/** One check: its commands run side by side, and it passes when `judge` says so (by default, when all exit 0). */
async function check(
  name,
  commands,
  judge = (done) => ({ ok: done.every(({ code }) => code === 0), output: done.map(({ output }) => output).join("") }),
) {
  const started = Date.now();
  const done = await Promise.all(commands.map(([command, commandArgs]) => run(command, commandArgs)));
  return { name, seconds: (Date.now() - started) / 1000, ...judge(done) };
}

// tsc prints "file(line,col): error TSnnnn: …", with any further lines of the
// same error indented below it.
function errorsWithin(scope) {
  return ([{ code, output }]) => {
    const blocks = output
      .split(/\n(?=\S)/)
      .map((block) => block.trimEnd())
      .filter((block) => block !== "");
    const isError = (block) => /(^|\s)error TS\d+/.test(block);
    const kept = blocks.filter((block) => {
      const file = /^(.+?)\(\d+,\d+\): error TS\d+/.exec(block)?.[1];
      return file === undefined || within(file, scope);
    });
    const elsewhere = blocks.length - kept.length;
    const note = elsewhere > 0 ? [`(${elsewhere} more in files outside ${scope.join(", ")}, not reported here)`] : [];
    // A failure without any error line (a crash, a missing program) fails too.
    const crashed = code !== 0 && !blocks.some(isError);
    return { ok: !kept.some(isError) && !crashed, output: [...kept, ...note].join("\n") };
  };
}

const jsPaths = paths.flatMap((entry) => {
  if (entry === CPP_ROOT) return [GUI_TESTS];
  const cppOnly = within(entry, [CPP_ROOT]) && !within(entry, [GUI_TESTS]) && !within(GUI_TESTS, [entry]);
  return cppOnly ? [] : [entry];
});
const cppScope = given.length > 0 ? covered([CPP_ROOT]) : [CPP_ROOT];

// Prettier has one thread: the paths are dealt out to one run per thread.
const prettier = (mode) =>
  shards(jsPaths, threads).map((shard) => [
    bin("prettier"),
    [mode, "--no-error-on-unmatched-pattern", "--log-level", "warn", ...shard],
  ]);
// clang-format likewise, over a share of the files each.
const clangFormat = (mode) => {
  const files = cppFiles(cppScope);
  const count = Math.min(threads, files.length);
  return Array.from({ length: count }, (_, i) => ["clang-format", [...mode, ...files.filter((_, j) => j % count === i)]]);
};
const checks = [];
if (format) {
  if (jsPaths.length > 0) checks.push(check("prettier --write", prettier("--write")));
  if (cppScope.length > 0) checks.push(check("clang-format -i", clangFormat(["-i"])));
} else {
  // ESLint's own threads do not pay here: each builds the import graph for
  // import-x/no-cycle again. Two runs do, the web code beside the rest.
  const web = jsPaths.filter((entry) => within(entry, ["src"]));
  const eslintRuns = threads > 1 ? [web, jsPaths.filter((entry) => !web.includes(entry))] : [jsPaths];
  const eslint = (group) => [bin("eslint"), ["--max-warnings", "0", ...group]];
  if (jsPaths.length > 0) {
    checks.push(check("eslint", eslintRuns.filter((group) => group.length > 0).map(eslint)));
    checks.push(check("prettier --check", prettier("--check")));
  }
  if (covered(WEB_PATHS).length > 0) checks.push(check("tsc (web)", [[tsc, ["-p", "tsconfig.json", "--pretty", "false"]]]));
  if (covered(["bench"]).length > 0)
    checks.push(check("tsc (bench TypeScript)", [[tsc, ["-p", "tsconfig.bench.json", "--pretty", "false"]]]));
  const nodeScope = covered(NODE_PATHS);
  if (nodeScope.length > 0) {
    checks.push(check("tsc (JavaScript)", [[tsc, ["-p", "tsconfig.node.json", "--pretty", "false"]]], errorsWithin(nodeScope)));
  }
  if (cppScope.length > 0) {
    checks.push(check("clang-format", clangFormat(["--dry-run", "--Werror"])));
    if (tidy) checks.push(clangTidy(cppScope));
  }
}

const results = await Promise.all(checks);
for (const { name, ok, output, seconds } of results) {
  console.log(`── ${name}: ${ok ? "passed" : "FAILED"} (${seconds.toFixed(1)} s)`);
  if (output.trim() !== "") console.log(output.trimEnd());
}
const failed = results.filter((result) => !result.ok).map((result) => result.name);
const took = `${((Date.now() - started) / 1000).toFixed(1)} s`;
console.log(
  failed.length === 0 ? `lint: passed in ${took} (${paths.join(" ")})` : `lint: FAILED in ${took}: ${failed.join(", ")}`,
);
process.exitCode = failed.length === 0 ? 0 : 1;
