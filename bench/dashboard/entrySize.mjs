// The entry chunk's size beside everything a first screen loads before it
// draws: raw, gzip and brotli bytes of the entry script, and of the entry with
// the application module it loads at once and a page's module (the sign-in
// page by default) with their static imports and style sheets. Read from the
// build's module manifest (.vite/manifest.json).
//
//   node bench/dashboard/entrySize.mjs [--builds before=DIR_A,after=DIR_B] [--page src/features/dashboard/DashboardPage.tsx]
//
// Without `--builds` the interface is built from this tree into a temporary
// folder. A measurement, not a test.
import { execFileSync } from "node:child_process";
import { mkdtemp, readFile, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { benchOption, buildsOption, runBench } from "../support/pageBench.mjs";

const PAGE = benchOption("page", "src/features/auth/LoginPage.tsx");
// Loaded by the entry at once, not on demand: its imports are part of every first screen.
const LOADED_AT_START = new Set(["src/app/application.ts"]);

async function sizesOf(dir, files) {
  const sizes = { raw: 0, gzip: 0, brotli: 0 };
  for (const file of files) {
    const bytes = await readFile(path.join(dir, file));
    sizes.raw += bytes.length;
    sizes.gzip += gzipSync(bytes, { level: 9 }).length;
    sizes.brotli += brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  return sizes;
}

/** The files of `keys` and of their static imports (and those loaded at start), with their style sheets. */
function closure(manifest, keys) {
  const files = new Set();
  const seen = new Set();
  const visit = (key) => {
    if (seen.has(key) || !manifest[key]) return;
    seen.add(key);
    const chunk = manifest[key];
    files.add(chunk.file);
    for (const sheet of chunk.css ?? []) files.add(sheet);
    for (const imported of chunk.imports ?? []) visit(imported);
    for (const imported of chunk.dynamicImports ?? []) if (LOADED_AT_START.has(imported)) visit(imported);
  };
  for (const key of keys) visit(key);
  return [...files];
}

async function measure(dir) {
  const manifest = JSON.parse(await readFile(path.join(dir, ".vite", "manifest.json"), "utf8"));
  const entry = manifest["index.html"];
  return {
    entry: await sizesOf(dir, [entry.file]),
    firstScreen: await sizesOf(dir, closure(manifest, ["index.html", PAGE])),
  };
}

const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`.padStart(10);
const row = (sizes) => `${kib(sizes.raw)} ${kib(sizes.gzip)} ${kib(sizes.brotli)}`;

async function main() {
  let builds = buildsOption();
  let scratch = null;
  if (!builds) {
    scratch = await mkdtemp(path.join(os.tmpdir(), "velmora-bench-entry-"));
    execFileSync("npx", ["vite", "build", "--outDir", scratch, "--logLevel", "error"], { stdio: "inherit" });
    builds = [["this tree", scratch]];
  }
  try {
    console.log(`first screen: the entry, what it loads at once, and ${PAGE} with their imports and style sheets`);
    console.log(
      `${"build".padEnd(12)} | entry raw       gzip     brotli | first screen raw  gzip     brotli | entry's share (brotli)`,
    );
    for (const [name, dir] of builds) {
      const { entry, firstScreen } = await measure(dir);
      const share = ((100 * entry.brotli) / firstScreen.brotli).toFixed(0);
      console.log(`${name.padEnd(12)} | ${row(entry)} | ${row(firstScreen)} | ${share.padStart(3)} %`);
    }
  } finally {
    if (scratch) await rm(scratch, { recursive: true, force: true });
  }
}

runBench(main);
