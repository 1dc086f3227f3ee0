// Which test files may share a worker with the files before them. A shared
// worker keeps one window and one load of the libraries, which costs far less
// than a fresh one per file; src/test/setup.ts gives each file fresh copies of
// the application's modules, an empty document and storage, and undoes timers,
// stubs and spies and the members listed in src/test/replacedMembers.ts. What
// it cannot undo puts a file in a worker of its own: a replaced module, any
// other global or prototype member set or deleted by hand, the process
// environment, or the query library's process-wide managers.
import { readdirSync, readFileSync } from "node:fs";
import { join, relative } from "node:path";
import { REPLACED_MEMBERS } from "../src/test/replacedMembers.ts";

const GLOBAL_OWNER = String.raw`(?:globalThis|global|window|self|navigator|document|location|history|console|localStorage|sessionStorage)`;

const NEEDS_ISOLATION: readonly RegExp[] = [
  /\bvi\.(?:mock|doMock|unmock|doUnmock)\(/,
  // On an object of the file's own (an event, a file) a defined property goes with it.
  new RegExp(String.raw`\bdefineProperty\(\s*(?:${GLOBAL_OWNER}\b|[\w$.]*\bprototype\b)`),
  new RegExp(String.raw`\b${GLOBAL_OWNER}(?:\.[\w$]+)+\s*=(?!=)`),
  /\bprototype(?:\.[\w$]+)+\s*=(?!=)/,
  /\bdelete\s+\(?\s*(?:globalThis|global|window|self|navigator|document)\b/,
  /\bprocess\.env\b/,
  /\b(?:onlineManager|focusManager|notifyManager)\b/,
];

// How the tests name each owner of a member that setup puts back.
const OWNER_SPELLINGS: Record<keyof typeof REPLACED_MEMBERS, string> = {
  window: String.raw`(?:window|globalThis|self)`,
  document: String.raw`(?:window\.)?document`,
  navigator: String.raw`(?:window\.)?navigator`,
  "Element.prototype": String.raw`Element\.prototype`,
  "HTMLElement.prototype": String.raw`HTMLElement\.prototype`,
  "HTMLDialogElement.prototype": String.raw`HTMLDialogElement\.prototype`,
  "HTMLImageElement.prototype": String.raw`HTMLImageElement\.prototype`,
};

// What setup undoes after every file: its document's head, body and title, and the listed members
// (set, defined or deleted; a cast around the owner, as in `(navigator as X).clipboard`, included).
const UNDONE_BY_SETUP: readonly RegExp[] = [
  /\bdocument\.(?:body|head)\.innerHTML\s*=(?!=)/g,
  /\bdocument\.title\s*=(?!=)/g,
  ...Object.entries(REPLACED_MEMBERS).flatMap(([owner, names]) => {
    const spelled = String.raw`\(?\s*${OWNER_SPELLINGS[owner as keyof typeof REPLACED_MEMBERS]}(?:\s+as\s+[^)]+\))?`;
    const member = `(?:${names.join("|")})`;
    return [
      new RegExp(String.raw`\bdefineProperty\(\s*${spelled}\s*,\s*["']${member}["']`, "g"),
      new RegExp(String.raw`(?:\bdelete\s+)?${spelled}\.${member}\b(?:\s*=(?!=))?`, "g"),
    ];
  }),
];

// Whole comment lines: a mention there does nothing.
const COMMENT_LINE = /^\s*(?:\/\/|\/?\*).*$/gm;

/** Whether a test file's text does something a shared worker cannot undo. */
export function needsIsolation(text: string): boolean {
  const left = UNDONE_BY_SETUP.reduce((rest, undone) => rest.replace(undone, ""), text.replace(COMMENT_LINE, ""));
  return NEEDS_ISOLATION.some((pattern) => pattern.test(left));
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
