/**
 * The desktop shell's account window: a web-view window labelled "account" that
 * shows the account pages. Only there may a page hand the person back to the
 * main window's sign-in or take the verification token the shell received.
 */
import { isDesktopShellRuntime, isMobileShellRuntime } from "../../../lib/runtime";

export const ACCOUNT_WINDOW_LABEL = "account";

export interface AccountWindowBridge {
  invoke: <T = unknown>(command: string, args?: Record<string, unknown>) => Promise<T>;
}

/** The shell's command function when this page runs in the account window, else null. */
export async function getAccountWindowBridge(): Promise<AccountWindowBridge | null> {
  if (!isDesktopShellRuntime()) return null;
  // Loaded only when asked for: the command function and the window's label live in one module.
  const { invoke, currentWindowLabel } = await import("../../../lib/desktop/bridge");
  return currentWindowLabel() === ACCOUNT_WINDOW_LABEL ? { invoke } : null;
}

/** Hides the account window and brings back the main window's sign-in; false outside the account window. */
export async function returnToNativeLogin(): Promise<boolean> {
  const bridge = await getAccountWindowBridge();
  if (!bridge) return false;
  await bridge.invoke("return_to_native_login");
  return true;
}

/** The verification token the shell stored from its last verify-email link, handed out once; null when none. */
export async function takeNativeVerificationCallback(): Promise<string | null> {
  const bridge = await getAccountWindowBridge();
  if (!bridge) return null;
  const token = await bridge.invoke<unknown>("take_native_verification_callback");
  return typeof token === "string" ? token : null;
}

/** Drops the named query parameters from the address bar without navigating (plain browser only). */
export function removeUrlParams(...names: string[]): void {
  if (typeof window === "undefined" || typeof document === "undefined") return;
  if (isDesktopShellRuntime() || isMobileShellRuntime()) return;
  const url = new URL(window.location.href);
  let removed = false;
  for (const name of names) {
    if (url.searchParams.has(name)) {
      url.searchParams.delete(name);
      removed = true;
    }
  }
  if (!removed) return;
  window.history.replaceState(window.history.state, "", `${url.pathname}${url.search}${url.hash}`);
}
