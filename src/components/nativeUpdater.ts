/**
 * The update check as the interface offers it: `NativeUpdateProvider` (in the
 * updater feature) fills the context for the whole routed application, and any
 * page (the settings page's version section) reads it with `useNativeUpdater`.
 * Without a provider a check answers "unsupported".
 */
import { createContext, useContext } from "react";

export type UpdateStage = "idle" | "checking" | "ready" | "downloading" | "installing" | "restarting" | "error";
export type UpdateCheckResult = "unsupported" | "available" | "current" | "unavailable";

export interface NativeUpdater {
  checkForUpdates: (manual?: boolean) => Promise<UpdateCheckResult>;
  stage: UpdateStage;
  statusMessage: string | null;
}

const STAND_BY: NativeUpdater = {
  checkForUpdates: async () => "unsupported",
  stage: "idle",
  statusMessage: null,
};

export const NativeUpdaterContext = createContext<NativeUpdater>(STAND_BY);

export function useNativeUpdater(): NativeUpdater {
  return useContext(NativeUpdaterContext);
}
