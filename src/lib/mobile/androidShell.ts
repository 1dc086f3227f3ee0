/**
 * The Android branch of the mobile companion shell. Inside the desktop shell
 * and in browsers it is inactive: the installers return a remover that does
 * nothing. (The back-button and deep-link handling itself arrives with the
 * mobile-shell work.)
 */
import type { DataRouter } from "react-router";
import { getMobileShellBridge } from "../runtime";

type Remover = () => void;
const noop: Remover = () => undefined;

/** True only inside the Android mobile shell. */
export function isAndroidNative(): boolean {
  const bridge = getMobileShellBridge();
  if (!bridge) return false;
  try {
    return bridge.isNativePlatform?.() === true && bridge.getPlatform?.() === "android";
  } catch {
    return false;
  }
}

export async function installAndroidBackButton(_router: DataRouter): Promise<Remover> {
  return noop;
}

export async function installAndroidDeepLinks(_router: DataRouter): Promise<Remover> {
  return noop;
}
