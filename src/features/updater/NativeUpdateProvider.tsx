/**
 * Update checks for the whole routed application. Only the desktop shell on
 * macOS has an update facility; everywhere else a check answers "unsupported"
 * without contacting anything, and a check the user asked for says where
 * updates come from.
 */
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { APP_VERSION } from "../../lib/appVersion";
import { isDesktopShellRuntime } from "../../lib/runtime";
import { useAuthStore } from "../../lib/tokenStore";
import { NativeUpdaterContext, type UpdateCheckResult, type UpdateStage } from "@/components/nativeUpdater";
import type { AvailableUpdate, UpdateFacility } from "./updateFacility";
import { UPDATE_TEXT, upToDateMessage, updateFailureMessage } from "./updateText";
import { UpdateDialog } from "./UpdateDialog";

export { releaseNoteLines, updateFailureMessage } from "./updateText";
export { useNativeUpdater, type NativeUpdater, type UpdateCheckResult, type UpdateStage } from "@/components/nativeUpdater";

export const UPDATE_CHECK_TIMEOUT_MS = 15_000;

/** A local QA build never updates itself (set at build time, off for releases). */
function isLocalQaBuild(): boolean {
  return import.meta.env.VITE_VELMORA_LOCAL_QA === "true";
}

function supportsUpdates(): boolean {
  const platform = typeof navigator === "undefined" ? "" : (navigator.platform ?? "");
  return isDesktopShellRuntime() && platform.startsWith("Mac");
}

async function loadFacility(): Promise<UpdateFacility> {
  return (await import("./updateFacility")).desktopUpdateFacility;
}

export function NativeUpdateProvider({ children }: { children: ReactNode }) {
  const [stage, setStage] = useState<UpdateStage>("idle");
  const [statusMessage, setStatusMessage] = useState<string | null>(null);
  const [update, setUpdate] = useState<AvailableUpdate | null>(null);
  const [progress, setProgress] = useState(0);
  const [confirming, setConfirming] = useState(false);
  const token = useAuthStore((state) => state.token);
  const automaticCheckDone = useRef(false);

  const checkForUpdates = useCallback(async (manual = false): Promise<UpdateCheckResult> => {
    if (isLocalQaBuild()) {
      if (manual) setStatusMessage(UPDATE_TEXT.localQa);
      return "unsupported";
    }
    if (!supportsUpdates()) {
      if (manual) setStatusMessage(UPDATE_TEXT.macOnly);
      return "unsupported";
    }
    setStage("checking");
    if (manual) setStatusMessage(UPDATE_TEXT.checking);
    try {
      const facility = await loadFacility();
      const found = await facility.check({ timeout: UPDATE_CHECK_TIMEOUT_MS });
      if (found) {
        setUpdate(found);
        setStage("ready");
        setStatusMessage(null);
        return "available";
      }
      setUpdate(null);
      setStage("idle");
      if (manual) setStatusMessage(upToDateMessage(APP_VERSION));
      return "current";
    } catch {
      setUpdate(null);
      setStage("idle");
      if (manual) setStatusMessage(UPDATE_TEXT.unavailable);
      return "unavailable";
    }
  }, []);

  useEffect(() => {
    if (!token || automaticCheckDone.current) return;
    automaticCheckDone.current = true;
    void checkForUpdates(false);
  }, [token, checkForUpdates]);

  const install = useCallback(async () => {
    if (!update) return;
    setConfirming(false);
    setStage("downloading");
    setProgress(0);
    setStatusMessage(UPDATE_TEXT.downloading);
    let downloaded = 0;
    let expected: number | null = null;
    try {
      await update.downloadAndInstall((event) => {
        if (event.event === "Started") {
          expected = event.data.contentLength ?? null;
          setStatusMessage(UPDATE_TEXT.downloadingSigned);
        } else if (event.event === "Progress") {
          downloaded += event.data.chunkLength;
          if (expected !== null && expected > 0) setProgress(Math.min(100, Math.round((downloaded * 100) / expected)));
        } else {
          setProgress(100);
          setStage("installing");
          setStatusMessage(UPDATE_TEXT.installing);
        }
      });
      setStage("restarting");
      setStatusMessage(UPDATE_TEXT.restarting);
      const facility = await loadFacility();
      await facility.relaunch();
    } catch (error) {
      setStage("error");
      setStatusMessage(updateFailureMessage(error));
    }
  }, [update]);

  const dismiss = useCallback(() => {
    setUpdate(null);
    setConfirming(false);
    setStage("idle");
    setStatusMessage(null);
  }, []);

  const value = useMemo(() => ({ checkForUpdates, stage, statusMessage }), [checkForUpdates, stage, statusMessage]);

  return (
    <NativeUpdaterContext.Provider value={value}>
      {children}
      {update && (
        <UpdateDialog
          update={update}
          stage={stage}
          statusMessage={statusMessage}
          progress={progress}
          confirming={confirming}
          onConfirm={setConfirming}
          onInstall={() => void install()}
          onDismiss={dismiss}
        />
      )}
    </NativeUpdaterContext.Provider>
  );
}

export default NativeUpdateProvider;
