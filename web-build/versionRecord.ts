// Vite plugin that writes the build record /app-assets/version.json: the
// interface version, the source revision and time of the build, and this
// version's release notes.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import type { Plugin } from "vite";

export const RELEASE_NOTES = [
  "Personal Workspace: Save contacts, projects and other workspace records under Personal alongside your businesses.",
  "Announcements: Read and dismiss messages from Menu, manage optional notifications and view message history.",
];

/** The interface version: the package's own version. */
export function packageVersion(): string {
  const manifest = JSON.parse(readFileSync(new URL("../package.json", import.meta.url), "utf8")) as { version: string };
  return manifest.version;
}

function sourceRevision(): string {
  const configured = process.env.VELMORA_BUILD_COMMIT;
  if (configured && /^[0-9a-f]{40}$/.test(configured)) return configured;
  try {
    const revision = execFileSync("git", ["rev-parse", "HEAD"], { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }).trim();
    if (/^[0-9a-f]{40}$/.test(revision)) return revision;
  } catch {
    // Not a git checkout: fall through.
  }
  return "0".repeat(40);
}

/** The record for `version` (e.g. "2.4.4"), built now. */
export function buildRecord(version: string, now = new Date()) {
  return {
    version,
    commit: sourceRevision(),
    built_at: now.toISOString(),
    quickbooks_enabled: false,
    release_notes: RELEASE_NOTES,
    release_builds: { windows: `${version}.0` },
  };
}

export function versionRecordPlugin({ version = packageVersion(), assetsDir = "app-assets" } = {}): Plugin {
  return {
    name: "velmora-version-record",
    apply: "build",
    generateBundle() {
      this.emitFile({
        type: "asset",
        fileName: `${assetsDir}/version.json`,
        source: `${JSON.stringify(buildRecord(version), null, 2)}\n`,
      });
    },
  };
}
