// Which test files may share a worker with the files before them. A shared
// worker keeps one window and one load of the libraries, which costs far less
// than a fresh one per file; src/test/setup.ts gives each file fresh copies of
// the application's modules, an empty document and storage, and undoes timers,
// stubs and spies. What it cannot undo puts a file in a worker of its own: a
// replaced module, a global or prototype member set or deleted by hand, the
// process environment, or the query library's process-wide managers.
import { readdirSync, readFileSync } from "node:fs";
import { join, relative } from "node:path";

const NEEDS_ISOLATION: readonly RegExp[] = [
  /\bvi\.(?:mock|doMock|unmock|doUnmock)\(/,
  /\bdefineProperty\(/,
  /\b(?:globalThis|global|window|self|navigator|document|location|history|console|localStorage|sessionStorage)(?:\.[\w$]+)+\s*=(?!=)/,
  /\bprototype(?:\.[\w$]+)+\s*=(?!=)/,
  /\bdelete\s+(?:globalThis|global|window|self|navigator|document)\b/,
  /\bprocess\.env\b/,
  /\b(?:onlineManager|focusManager|notifyManager)\b/,
];

/** Whether a test file's text does something a shared worker cannot undo. */
export function needsIsolation(text: string): boolean {
  return NEEDS_ISOLATION.some((pattern) => pattern.test(text));
}

function testFilesUnder(folder: string): string[] {
  return readdirSync(folder, { recursive: true, encoding: "utf8" })
    .filter((name) => /\.test\.tsx?$/.test(name))
    .map((name) => join(folder, name));
}

/** The test files under root/src, split by whether they need a worker of their own (paths relative to root). */
export function testFilesByIsolation(root: string): { shared: string[]; isolated: string[] } {
  const shared: string[] = [];
  const isolated: string[] = [];
  for (const file of testFilesUnder(join(root, "src")).sort()) {
    (needsIsolation(readFileSync(file, "utf8")) ? isolated : shared).push(relative(root, file));
  }
  return { shared, isolated };
}
