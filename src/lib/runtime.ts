/**
 * Which host the page runs in: the desktop shell, the mobile companion shell,
 * or a plain browser. Every page branches on these tests.
 */
import { hasDesktopBridge } from "./desktop/bridge";

/** The mobile shell's page-side bridge object, as far as the web interface reads it. */
export interface MobileShellBridge {
  isNativePlatform?: () => boolean;
  getPlatform?: () => string;
}

/** URL scheme under which the mobile shell serves the interface. */
export const MOBILE_SHELL_SCHEME = "velmora-mobile:";

declare global {
  interface Window {
    __VELMORA_MOBILE__?: MobileShellBridge;
  }
}

/** The mobile shell's bridge object, or undefined outside that shell. */
export function getMobileShellBridge(): MobileShellBridge | undefined {
  if (typeof window === "undefined") return undefined;
  const bridge = window.__VELMORA_MOBILE__;
  return bridge && typeof bridge === "object" ? bridge : undefined;
}

/** True inside the desktop shell: its page-side bridge object is defined. */
export function isDesktopShellRuntime(): boolean {
  return typeof window !== "undefined" && hasDesktopBridge();
}

const APPLE_MOBILE_DEVICE = /\b(iPhone|iPad|iPod)\b/;

function hasIosBridgeHandler(): boolean {
  const handlers = (window as unknown as { webkit?: { messageHandlers?: Record<string, unknown> } }).webkit?.messageHandlers;
  return Boolean(handlers && handlers.bridge);
}

function safeCall<T>(fn: (() => T) | undefined): T | undefined {
  if (typeof fn !== "function") return undefined;
  try {
    return fn();
  } catch {
    return undefined;
  }
}

/** True inside the mobile companion shell (Android or iOS). */
export function isMobileShellRuntime(): boolean {
  if (typeof window === "undefined") return false;
  if (window.location?.protocol === MOBILE_SHELL_SCHEME) return true;
  const bridge = getMobileShellBridge();
  if (bridge) {
    if (safeCall(bridge.isNativePlatform?.bind(bridge)) === true) return true;
    const platform = safeCall(bridge.getPlatform?.bind(bridge));
    if (platform === "ios" || platform === "android") return true;
  }
  const userAgent = typeof navigator !== "undefined" ? (navigator.userAgent ?? "") : "";
  return APPLE_MOBILE_DEVICE.test(userAgent) && hasIosBridgeHandler();
}
