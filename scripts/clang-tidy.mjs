// clang-tidy over the shell's C++ (desktop/), with the checks of .clang-tidy.
// It reads the compilation database of the desktop build (BUILD_DIR, default
// build/desktop; `make desktop-configure` writes it) and runs one clang-tidy
// per translation unit, one per processor. A unity batch of the build is one
// unit, checked as it is compiled; findings in the project's headers count
// once however many units include them. The fuzz targets, built on their own,
// are checked with the flags of the application's files.
//
// A unit that passed is not checked again until something it reads changes:
// its compile command, the checks, clang-tidy itself, or one of the project's
// files it includes. BUILD_DIR/clang-tidy/ keeps one empty file per passing
// combination.
//
//   node scripts/clang-tidy.mjs [path…]   every unit, or those with files under the paths
import { spawn, spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { availableParallelism } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const CPP_ROOT = "desktop";
const CPP_FILE = /\.(cpp|h)$/;

/** Whether `file` is one of `scope` or lies under one of them (paths relative to the root). */
const within = (file, scope) => scope.some((entry) => entry === "." || file === entry || file.startsWith(`${entry}/`));
const relative = (file) => path.relative(root, file);

/** The C++ files of desktop/ within `scope`, relative to the root. */
export function cppFiles(scope) {
  return readdirSync(path.join(root, CPP_ROOT), { recursive: true })
    .map((entry) => path.join(CPP_ROOT, String(entry)))
    .filter((file) => CPP_FILE.test(file) && within(file, scope))
    .sort();
}

/** The project files a unity batch of the build includes, or the unit's file itself. */
function sourcesOf(file) {
  if (within(relative(file), [CPP_ROOT])) return [file];
  // A generated source (not the project's) may not be written yet.
  if (!existsSync(file)) return [];
  const included = [...readFileSync(file, "utf8").matchAll(/^#include "([^"]+)"$/gm)].map((match) => match[1]);
  return included.filter((source) => path.isAbsolute(source) && within(relative(source), [CPP_ROOT]));
}

/** The -I and -isystem folders of a compile command. */
function includeDirs(entry) {
  const words = entry.arguments ?? entry.command.split(/\s+/);
  const dirs = [];
  words.forEach((word, i) => {
    const flag = ["-I", "-isystem"].find((name) => word.startsWith(name));
    if (!flag) return;
    const dir = word.length > flag.length ? word.slice(flag.length) : words[i + 1];
    if (dir) dirs.push(path.resolve(entry.directory, dir));
  });
  return dirs;
}

/** Whether `file` lies in `folder` (absolute paths). */
const inside = (file, folder) => !path.relative(folder, file).startsWith("..");

/**
 * The files a unit reads that can change with the project: its own file and
 * what it includes with quotes, found as the compiler would, that lies in the
 * repository or the build folder (generated headers, unity batches).
 */
function projectInputs(file, dirs, buildDir) {
  const seen = new Set();
  const visit = (current) => {
    if (seen.has(current)) return;
    seen.add(current);
    for (const [, name] of readFileSync(current, "utf8").matchAll(/^\s*#\s*include\s+"([^"]+)"/gm)) {
      const found = [path.dirname(current), ...dirs]
        .map((dir) => path.resolve(dir, name))
        .find((candidate) => existsSync(candidate));
      if (found && (inside(found, root) || inside(found, buildDir))) visit(found);
    }
  };
  visit(file);
  return [...seen].sort();
}

/** The units to check: the database's entries with project sources, and one per fuzz target. */
function unitsOf(database) {
  const units = database
    .map((entry) => ({ entry, sources: sourcesOf(path.resolve(entry.directory, entry.file)) }))
    .filter((unit) => unit.sources.length > 0);
  // The fuzz targets read the application's and the framework's headers: an
  // application file's command, with the fuzz target's file in its place.
  const app = units.find((unit) => unit.sources.every((source) => within(relative(source), ["desktop/src"])));
  if (app) {
    const file = path.resolve(app.entry.directory, app.entry.file);
    for (const fuzz of cppFiles(["desktop/fuzz"]).filter((name) => name.endsWith(".cpp"))) {
      const source = path.join(root, fuzz);
      const swap = (text) => text.split(file).join(source);
      const entry = { ...app.entry, file: source };
      if (entry.command) entry.command = swap(entry.command);
      if (entry.arguments) entry.arguments = entry.arguments.map(swap);
      units.push({ entry, sources: [source] });
    }
  }
  return units;
}

/** Splits clang-tidy's report into findings: a line "file:line:col: warning|error: …" and what follows it. */
function findings(output) {
  const blocks = [];
  for (const line of output.split("\n")) {
    const head = /^(\/[^:]+):(\d+):(\d+): (warning|error): /.exec(line);
    if (head) blocks.push({ file: relative(head[1]), lines: [line.replace(`${head[1]}:`, `${relative(head[1])}:`)] });
    else if (blocks.length > 0 && line.trim() !== "") blocks.at(-1).lines.push(line.split(`${root}/`).join(""));
  }
  return blocks.map(({ file, lines }) => ({ file, text: lines.join("\n") }));
}

/** Runs a command; resolves with its exit code and its two streams. */
function run(command, args) {
  return new Promise((resolve) => {
    const child = spawn(command, args, { cwd: root, stdio: ["ignore", "pipe", "pipe"] });
    let stdout = "";
    let stderr = "";
    child.stdout.on("data", (chunk) => (stdout += chunk));
    child.stderr.on("data", (chunk) => (stderr += chunk));
    child.on("error", (error) => resolve({ code: 1, stdout, stderr: String(error) }));
    child.on("close", (code) => resolve({ code: code ?? 1, stdout, stderr }));
  });
}

/**
 * Runs clang-tidy over the units with files within `scope` (default: all of
 * desktop/). Resolves as one check of scripts/lint.mjs: its name, whether it
 * passed, its report and its wall time.
 */
export async function clangTidy(scope = [CPP_ROOT], { jobs = availableParallelism() } = {}) {
  const started = Date.now();
  const done = (ok, output) => ({ name: "clang-tidy", ok, output, seconds: (Date.now() - started) / 1000 });
  const buildDir = path.resolve(root, process.env.BUILD_DIR || "build/desktop");
  const databaseFile = path.join(buildDir, "compile_commands.json");
  if (!existsSync(databaseFile)) {
    return done(
      false,
      `No compilation database in ${relative(buildDir)}: configure the desktop build first (make desktop-configure).`,
    );
  }
  const units = unitsOf(JSON.parse(readFileSync(databaseFile, "utf8")));
  const covered = new Set(units.flatMap((unit) => unit.sources.map(relative)));
  const missing = cppFiles(scope).filter((file) => file.endsWith(".cpp") && !covered.has(file));
  if (missing.length > 0) {
    const list = missing.map((file) => `  ${file}`).join("\n");
    return done(false, `Not in the compilation database of ${relative(buildDir)} (configure the build again):\n${list}`);
  }
  const chosen = units.filter((unit) => unit.sources.some((source) => within(relative(source), scope)));

  // clang-tidy reads its own copy of the database, with the fuzz targets' entries.
  const workDir = path.join(buildDir, "clang-tidy");
  mkdirSync(workDir, { recursive: true });
  writeFileSync(
    path.join(workDir, "compile_commands.json"),
    JSON.stringify(
      units.map((unit) => unit.entry),
      null,
      1,
    ),
  );
  const config = path.join(root, ".clang-tidy");
  const version = spawnSync("clang-tidy", ["--version"], { encoding: "utf8" });
  if (version.status !== 0) return done(false, `clang-tidy did not start: ${version.error ?? version.stderr}`);
  const args = [`-p=${workDir}`, `--config-file=${config}`, `--header-filter=^${root}/${CPP_ROOT}/`, "--quiet"];
  // Every finding fails; the compiler's own warnings are not this check's
  // business, and the build's -Werror would make them errors.
  args.push("--warnings-as-errors=*", "--extra-arg=-Wno-error");
  const passedMark = (unit) => {
    const hash = createHash("sha256").update(version.stdout).update(readFileSync(config)).update(args.join("\0"));
    hash.update(JSON.stringify(unit.entry));
    const file = path.resolve(unit.entry.directory, unit.entry.file);
    for (const input of projectInputs(file, includeDirs(unit.entry), buildDir)) {
      hash.update(input).update(readFileSync(input));
    }
    return path.join(workDir, `${hash.digest("hex")}.passed`);
  };

  const marks = new Map(chosen.map((unit) => [unit, passedMark(unit)]));
  const pending = chosen.filter((unit) => !existsSync(marks.get(unit)));
  // The largest units first, so that the last ones to finish are short.
  pending.sort((a, b) => b.sources.length - a.sources.length);
  const results = [];
  const worker = async () => {
    for (let unit = pending.shift(); unit; unit = pending.shift()) {
      const file = path.resolve(unit.entry.directory, unit.entry.file);
      const result = await run("clang-tidy", [...args, file]);
      // Findings come on standard output; the error stream has counts, and the reason of a crash.
      const found = findings(result.stdout);
      if (result.code === 0 && found.length === 0) writeFileSync(marks.get(unit), "");
      results.push({ unit, ...result, found });
    }
  };
  await Promise.all(Array.from({ length: Math.max(1, jobs) }, worker));
  // Marks of combinations that no longer exist go, after a run over everything.
  if (scope.length === 1 && scope[0] === CPP_ROOT) {
    const current = new Set([...marks.values()].map((mark) => path.basename(mark)));
    for (const name of readdirSync(workDir)) {
      if (name.endsWith(".passed") && !current.has(name)) rmSync(path.join(workDir, name));
    }
  }

  // A finding in a header comes once from every unit that includes it.
  const reported = new Set();
  const elsewhere = new Set();
  const failures = [];
  for (const { unit, code, stdout, stderr, found } of results) {
    for (const finding of found) {
      // An error outside the project (a system header the code misuses) is reported wherever it is.
      if (within(finding.file, scope) || !within(finding.file, [CPP_ROOT])) reported.add(finding.text);
      else elsewhere.add(finding.text);
    }
    // A failure without any finding (a crash, an unknown option) fails too.
    if (code !== 0 && found.length === 0) failures.push(`${relative(unit.entry.file)}:\n${(stdout + stderr).trim()}`);
  }
  const lines = [...reported, ...failures];
  if (elsewhere.size > 0) lines.push(`(${elsewhere.size} more in files outside ${scope.join(", ")}, not reported here)`);
  const summary = `${chosen.length} units, ${chosen.length - results.length} unchanged since they passed`;
  return done(reported.size === 0 && failures.length === 0, [summary, ...lines].join("\n"));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const given = process.argv.slice(2).map((arg) => path.relative(root, path.resolve(arg)) || ".");
  const scope = given.length === 0 ? [CPP_ROOT] : given.map((entry) => (within(CPP_ROOT, [entry]) ? CPP_ROOT : entry));
  const { name, ok, output, seconds } = await clangTidy(scope.filter((entry) => within(entry, [CPP_ROOT])));
  console.log(`── ${name}: ${ok ? "passed" : "FAILED"} (${seconds.toFixed(1)} s)`);
  if (output.trim() !== "") console.log(output.trimEnd());
  process.exitCode = ok ? 0 : 1;
}
