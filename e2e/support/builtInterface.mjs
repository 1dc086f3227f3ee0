// The built interface as the end-to-end workers serve it. Its API base URL is
// a build setting compiled into the bundle as one string literal, so a copy
// with that literal replaced is, file for file, what a build for the other
// address produces; only the chunk file names, which hash the content, stay
// those of the original build. Workers on their own ports share one build this
// way: a build takes seconds and Vite refuses two builds of one project at once.
import { cp, readdir, readFile, writeFile } from "node:fs/promises";
import path from "node:path";

async function filesUnder(folder) {
  const entries = await readdir(folder, { withFileTypes: true, recursive: true });
  return entries.filter((entry) => entry.isFile()).map((entry) => path.join(entry.parentPath, entry.name));
}

function replaceAll(content, from, to) {
  const parts = [];
  let start = 0;
  for (let at = content.indexOf(from); at >= 0; at = content.indexOf(from, start)) {
    parts.push(content.subarray(start, at), to);
    start = at + from.length;
  }
  if (parts.length === 0) return null;
  parts.push(content.subarray(start));
  return Buffer.concat(parts);
}

/** Whether the built interface in `folder` names `apiBaseUrl` anywhere. */
export async function isBuiltFor(folder, apiBaseUrl) {
  const wanted = Buffer.from(apiBaseUrl);
  for (const file of await filesUnder(folder)) if ((await readFile(file)).includes(wanted)) return true;
  return false;
}

/**
 * Copies the interface built for `fromBase` into `target`, pointed at `toBase`.
 * Throws when the build does not name `fromBase`, or when its host and port
 * still appear in the copy (the address was compiled in some other form, and
 * the copy would reach the wrong stand-in).
 */
export async function copyBuildForApiBase(source, target, fromBase, toBase) {
  await cp(source, target, { recursive: true });
  const from = Buffer.from(fromBase);
  const to = Buffer.from(toBase);
  const fromHost = Buffer.from(new URL(fromBase).host);
  let replaced = 0;
  for (const file of await filesUnder(target)) {
    const content = await readFile(file);
    const changed = replaceAll(content, from, to);
    if (changed) {
      replaced += 1;
      await writeFile(file, changed);
    }
    if ((changed ?? content).includes(fromHost)) {
      throw new Error(
        `${path.relative(target, file)} names ${fromHost} other than in ${fromBase}; it cannot be pointed at ${toBase}.`,
      );
    }
  }
  if (replaced === 0) throw new Error(`The interface in ${source} was not built for ${fromBase}.`);
}
