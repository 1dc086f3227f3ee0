/**
 * Typed access to the desktop shell's command bridge.
 *
 * Inside the desktop client the shell injects `window.__VELMORA_IPC__` into the
 * top frame before any page script runs. In a plain browser (tests, the dev
 * server) it is absent: `hasDesktopBridge()` is false and every call rejects.
 */

/** Releases a listener registered with {@link listen}. */
export type Unlisten = () => void;

/** Receives the payload of one delivered event (already parsed from JSON). */
export type EventHandler<T> = (payload: T, event: string) => void;

/** The object the shell's initialisation script defines on the top window. */
export interface DesktopIpc {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (payload: unknown, event: string) => void): Promise<Unlisten>;
  /**
   * Moves the raw bytes of an HTTP facility body through a one-time address the
   * shell gave out: reads it (no `body`) or sends `body` to it. With `whole`
   * the shell may hand the bytes over in one piece rather than streaming them
   * (quicker, but held in memory at once): only for a body of known, bounded
   * length. Either way a refused address answers 404.
   */
  body?(address: string, init?: { body?: BodyInit; signal?: AbortSignal; whole?: boolean }): Promise<Response>;
  metadata: { currentWindow: { label: string } };
}

declare global {
  interface Window {
    __VELMORA_IPC__?: DesktopIpc;
  }
}

/** The bridge's way to one-time body addresses. */
export type BodyChannel = NonNullable<DesktopIpc["body"]>;

/** The bridge's way to body addresses, when this shell has one. */
export function bodyChannel(): BodyChannel | null {
  const ipc = typeof window === "undefined" ? undefined : window.__VELMORA_IPC__;
  return ipc && typeof ipc.body === "function" ? ipc.body.bind(ipc) : null;
}

/** Text of the rejection when the page does not run inside the desktop shell. */
export const NO_BRIDGE_ERROR = "The desktop bridge is not available";

function bridge(): DesktopIpc | undefined {
  if (typeof window === "undefined") return undefined;
  const ipc = window.__VELMORA_IPC__;
  return ipc && typeof ipc.invoke === "function" ? ipc : undefined;
}

/** Whether this page runs inside the desktop shell with its command bridge. */
export function hasDesktopBridge(): boolean {
  return bridge() !== undefined;
}

/** Turns whatever a rejection carries into the error text the command gave. */
function rejectionText(reason: unknown): string {
  if (typeof reason === "string") return reason;
  if (reason instanceof Error) return reason.message;
  try {
    return JSON.stringify(reason) ?? String(reason);
  } catch {
    return String(reason);
  }
}

/**
 * Invokes a native command by name with a JSON object of arguments.
 * Resolves with the command's answer; rejects with the command's error text (a string).
 */
export async function invoke<T = unknown>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  const ipc = bridge();
  if (!ipc) throw NO_BRIDGE_ERROR;
  try {
    return (await ipc.invoke(command, args)) as T;
  } catch (reason) {
    throw rejectionText(reason);
  }
}

/**
 * Registers `handler` for the event `event` sent by the shell. Resolves with the
 * function that removes the registration; rejects with an error text when the
 * registration is refused.
 */
export async function listen<T = unknown>(event: string, handler: EventHandler<T>): Promise<Unlisten> {
  const ipc = bridge();
  if (!ipc) throw NO_BRIDGE_ERROR;
  try {
    return await ipc.listen(event, (payload, name) => handler(payload as T, name));
  } catch (reason) {
    throw rejectionText(reason);
  }
}

/** Label of the shell window this page runs in ("main", …), or null outside the shell. */
export function currentWindowLabel(): string | null {
  return bridge()?.metadata?.currentWindow?.label ?? null;
}
