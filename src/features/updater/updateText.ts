/** Texts of the update notice: release-note lines and install failure messages. */
import { errorText } from "@/lib/errorText";

export const UPDATE_TEXT = {
  localQa: "Updates are disabled in this local QA copy.",
  macOnly: "Update checks are available in the VELMORA macOS application.",
  checking: "Checking for updates…",
  unavailable: "The update service is temporarily unavailable. VELMORA is still ready to use.",
  downloading: "Downloading the update…",
  downloadingSigned: "Downloading the signed update…",
  installing: "Installing the verified update…",
  restarting: "Update installed. Restarting VELMORA…",
} as const;

export function upToDateMessage(version: string): string {
  return `VELMORA ${version} is up to date.`;
}

/** The release notes as plain lines, without bullets; never empty. */
export function releaseNoteLines(body: string | null | undefined): string[] {
  const lines = (body ?? "")
    .split(/\r?\n/)
    .map((line) => line.replace(/^[\s•*-]+/, "").trim())
    .filter((line) => line !== "");
  return lines.length > 0 ? lines : ["Release notes unavailable."];
}

/** What to tell the user after a failed download, install or restart. */
export function updateFailureMessage(error: unknown): string {
  const text = errorText(error, String(error)).toLowerCase();
  if (text.includes("signature") || text.includes("minisign") || text.includes("verify")) {
    return "The update signature could not be verified. Nothing was installed.";
  }
  if (text.includes("relaunch") || text.includes("restart")) {
    return "The update installed, but VELMORA could not restart automatically. Restart it when convenient.";
  }
  if (text.includes("install")) return "The update could not be installed. Your current VELMORA installation is unchanged.";
  return "The update could not be downloaded. Your current VELMORA installation is unchanged.";
}
