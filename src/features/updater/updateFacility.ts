/**
 * The desktop shell's update facility, as the update notice uses it. Only the
 * macOS shell offers these commands; the notice never loads this module
 * anywhere else.
 *
 *   "updater.check"    {timeout_ms} -> null | {id, version, current_version, body?}
 *   "updater.install"  {id} -> null, after the download/install events of that update
 *   event "updater://progress" {id, event: "Started" | "Progress" | "Finished", content_length?, chunk_length?}
 */
import { invoke, listen } from "../../lib/desktop/bridge";
import { restartApp } from "../../lib/desktop/windowControl";

export type DownloadEvent =
  | { event: "Started"; data: { contentLength?: number } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished" };

export interface AvailableUpdate {
  version: string;
  currentVersion: string;
  body?: string | null;
  downloadAndInstall(onEvent: (event: DownloadEvent) => void): Promise<void>;
}

export interface UpdateFacility {
  check(options: { timeout: number }): Promise<AvailableUpdate | null>;
  relaunch(): Promise<void>;
}

interface CheckAnswer {
  id: string;
  version: string;
  current_version: string;
  body?: string | null;
}

interface ProgressPayload {
  id?: string;
  event?: string;
  content_length?: number;
  chunk_length?: number;
}

function toEvent(payload: ProgressPayload): DownloadEvent | null {
  if (payload.event === "Started") {
    return {
      event: "Started",
      data: typeof payload.content_length === "number" ? { contentLength: payload.content_length } : {},
    };
  }
  if (payload.event === "Progress") return { event: "Progress", data: { chunkLength: Number(payload.chunk_length) || 0 } };
  if (payload.event === "Finished") return { event: "Finished" };
  return null;
}

function fromAnswer(answer: CheckAnswer): AvailableUpdate {
  return {
    version: answer.version,
    currentVersion: answer.current_version,
    body: answer.body ?? null,
    async downloadAndInstall(onEvent) {
      const unlisten = await listen<ProgressPayload>("updater://progress", (payload) => {
        if (payload?.id !== answer.id) return;
        const event = toEvent(payload);
        if (event) onEvent(event);
      });
      try {
        await invoke("updater.install", { id: answer.id });
      } finally {
        unlisten();
      }
    },
  };
}

export const desktopUpdateFacility: UpdateFacility = {
  async check({ timeout }) {
    const answer = await invoke<CheckAnswer | null>("updater.check", { timeout_ms: timeout });
    return answer ? fromAnswer(answer) : null;
  },
  relaunch: restartApp,
};
