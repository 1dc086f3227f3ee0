/**
 * The page's side of the natively kept session. Inside the desktop shell (and the
 * mobile shell) the shell owns the signed-in session; these operations read it,
 * end it, acknowledge a take-over and import it into the token store before the
 * first render. In a plain browser each of them does nothing.
 */
import { errorText } from "@/lib/errorText";
import { invoke, listen } from "../../../lib/desktop/bridge";
import { MOBILE_SHELL_SCHEME, getMobileShellBridge, isDesktopShellRuntime, type MobileShellBridge } from "../../../lib/runtime";
import { useAuthStore } from "../../../lib/tokenStore";

export interface NativeSessionSnapshot {
  accessToken: string | null;
}

export const NATIVE_SESSION_CHANGED_EVENT = "velmora-native-session-changed";
export const MOBILE_SESSION_CHANGED_EVENT = "sessionChanged";
export const NATIVE_SESSION_ATTEMPTS = 12;
export const NATIVE_SESSION_RETRY_DELAY_MS = 150;
export const NATIVE_SESSION_ATTEMPT_TIMEOUT_MS = 500;

export class NativeSessionTimeoutError extends Error {
  constructor() {
    super("Timed out waiting for native session bridge.");
  }
}

/** What the page relies on of the mobile shell's session plugin. */
export interface MobileSessionPlugin {
  getNativeSession(): Promise<unknown>;
  logoutNativeSession(): Promise<unknown>;
  addListener(event: string, handler: () => void): Promise<{ remove(): unknown }> | { remove(): unknown };
}

type MobileBridgeWithPlugins = MobileShellBridge & {
  Plugins?: Record<string, unknown>;
  registerPlugin?: (name: string) => unknown;
};

const PLUGIN_NAME = "NativeSession";
const IOS_DEVICE = /\biP(?:hone|ad|od)\b/;

// The mobile plugin handle: filled on first use, dropped after a failed mobile import attempt.
let mobilePluginSlot: MobileSessionPlugin | null = null;

/** The native session bridge's own test for the mobile shell (looser than the runtime test). */
export function isMobileSessionShell(): boolean {
  if (typeof window === "undefined" || isDesktopShellRuntime()) return false;
  const bridge = getMobileShellBridge();
  let platform: unknown;
  try {
    platform = bridge?.getPlatform?.();
  } catch {
    platform = undefined;
  }
  if (platform !== undefined && platform !== null) return platform === "ios" || platform === "android";
  if (window.location?.protocol === MOBILE_SHELL_SCHEME) return true;
  const userAgent = typeof navigator !== "undefined" ? (navigator.userAgent ?? "") : "";
  return IOS_DEVICE.test(userAgent);
}

export function isNativeShell(): boolean {
  return isDesktopShellRuntime() || isMobileSessionShell();
}

function asPlugin(value: unknown): MobileSessionPlugin | null {
  return value !== null && typeof value === "object" ? (value as MobileSessionPlugin) : null;
}

export function getNativeSessionPlugin(): MobileSessionPlugin | null {
  if (!isMobileSessionShell()) return null;
  const bridge = getMobileShellBridge() as MobileBridgeWithPlugins | undefined;
  const fromTable = asPlugin(bridge?.Plugins?.[PLUGIN_NAME]);
  if (fromTable) {
    mobilePluginSlot = fromTable;
    return fromTable;
  }
  if (mobilePluginSlot) return mobilePluginSlot;
  const registered =
    (typeof bridge?.registerPlugin === "function" ? asPlugin(bridge.registerPlugin(PLUGIN_NAME)) : null) ?? unimplementedPlugin();
  mobilePluginSlot = registered;
  return registered;
}

/**
 * The handle a registration gives where no native side implements the plugin
 * (an iPhone browser, for instance): every call rejects, like an unanswered plugin.
 */
function unimplementedPlugin(): MobileSessionPlugin {
  const refuse = () => Promise.reject(new Error(`"${PLUGIN_NAME}" plugin is not implemented on this platform.`));
  return { getNativeSession: refuse, logoutNativeSession: refuse, addListener: refuse };
}

/** Forgets the mobile plugin handle, so that the next use looks it up again. */
export function resetNativeSessionPlugin(): void {
  mobilePluginSlot = null;
}

function toSnapshot(answer: unknown): NativeSessionSnapshot {
  if (answer !== null && typeof answer === "object") {
    const token = (answer as { accessToken?: unknown }).accessToken;
    if (typeof token === "string") return { accessToken: token };
  }
  return { accessToken: null };
}

export async function readNativeSession(): Promise<NativeSessionSnapshot> {
  if (isDesktopShellRuntime()) return toSnapshot(await invoke("get_native_session"));
  const plugin = getNativeSessionPlugin();
  if (!plugin) return { accessToken: null };
  return toSnapshot(await plugin.getNativeSession());
}

export async function endNativeSession(): Promise<void> {
  if (isDesktopShellRuntime()) {
    await invoke("logout_native_session");
    return;
  }
  const plugin = getNativeSessionPlugin();
  if (plugin) await plugin.logoutNativeSession();
}

export async function completeNativeSessionHydration(): Promise<void> {
  if (isDesktopShellRuntime()) await invoke("complete_native_session_hydration");
}

/**
 * Calls `callback` with a fresh snapshot after every change of the shell's
 * session. Resolves with the function that ends the subscription.
 */
export async function subscribeNativeSessionChanges(
  callback: (snapshot: NativeSessionSnapshot) => void | Promise<void>,
): Promise<() => void> {
  const handler = async () => {
    await callback(await readNativeSession());
  };
  if (isDesktopShellRuntime()) {
    // The event's own payload is not trusted; the session is read again instead.
    return listen(NATIVE_SESSION_CHANGED_EVENT, () => {
      void handler().catch((error) => logNativeSessionFailure(error, "browser handoff session hydration"));
    });
  }
  const plugin = getNativeSessionPlugin();
  if (!plugin) return () => undefined;
  const registration = await plugin.addListener(MOBILE_SESSION_CHANGED_EVENT, () => {
    void handler().catch((error) => logNativeSessionFailure(error, "browser handoff session hydration"));
  });
  return () => {
    void registration.remove();
  };
}

export function logNativeSessionFailure(error: unknown, context: string): void {
  console.error("VELMORA native session bootstrap failed", { context, error: errorText(error, String(error)) });
}

export function hasToken(token: string | null | undefined): token is string {
  return typeof token === "string" && token !== "";
}

function wait(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

function readAttempt(mobile: boolean): Promise<NativeSessionSnapshot> {
  if (!mobile) return readNativeSession();
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new NativeSessionTimeoutError()), NATIVE_SESSION_ATTEMPT_TIMEOUT_MS);
    readNativeSession().then(
      (snapshot) => {
        clearTimeout(timer);
        resolve(snapshot);
      },
      (error: unknown) => {
        clearTimeout(timer);
        reject(error);
      },
    );
  });
}

/**
 * The read loop shared by the boot import and the synchroniser's start-up
 * re-import: one read in the desktop shell, up to 12 capped reads in the mobile
 * shell. Resolves with the first token found, or null.
 */
export async function findNativeSessionToken(context: string, isActive: () => boolean = () => true): Promise<string | null> {
  const mobile = isMobileSessionShell();
  const attempts = mobile ? NATIVE_SESSION_ATTEMPTS : 1;
  for (let attempt = 1; attempt <= attempts; attempt += 1) {
    if (!isActive()) return null;
    try {
      const snapshot = await readAttempt(mobile);
      if (hasToken(snapshot.accessToken)) return snapshot.accessToken;
    } catch (error) {
      if (mobile) resetNativeSessionPlugin();
      if (attempt === attempts) {
        if (isActive()) logNativeSessionFailure(error, context);
        return null;
      }
    }
    if (attempt < attempts) await wait(NATIVE_SESSION_RETRY_DELAY_MS);
  }
  return null;
}

/**
 * Copies the shell's token into the token store before the first render. Never
 * rejects.
 *
 * The import only fills an empty store. A token the page already holds after a
 * reload is either the shell's own token or one the page renewed since (session
 * recovery); the shell keeps the older token it signed in with, so letting the
 * import win would put a superseded token back. A real change of the shell's
 * session still reaches the page through the change event.
 */
export async function importNativeSession(): Promise<void> {
  try {
    if (!isNativeShell()) return;
    const token = await findNativeSessionToken("initial native session import");
    if (token === null) return;
    const store = useAuthStore.getState();
    if (!hasToken(store.token)) store.setToken(token, false);
  } catch (error) {
    logNativeSessionFailure(error, "initial native session import");
  }
}
