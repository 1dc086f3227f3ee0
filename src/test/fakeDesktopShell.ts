/**
 * A stand-in for the desktop shell's page-side bridge: it keeps a native session
 * token, answers the session commands like the shell does and delivers the
 * session-changed event to registered listeners.
 */
import { vi } from "vitest";
import type { DesktopIpc } from "../lib/desktop/bridge";

type Listener = (payload: unknown, event: string) => void;

export interface FakeDesktopShell {
  session: { token: string | null };
  /** Command names in the order they were invoked. */
  commands: string[];
  invoke: ReturnType<typeof vi.fn>;
  /** Overrides the answer of one command (return a value, or throw a text to reject). */
  handle(command: string, body: (args: Record<string, unknown>) => unknown): void;
  emit(event: string, payload?: unknown): void;
  listenerCount(event: string): number;
  /** Makes the next listen() registration reject with the given text. */
  failNextListen(reason: string): void;
  uninstall(): void;
}

export const SESSION_CHANGED = "velmora-native-session-changed";

export function installFakeDesktopShell(initialToken: string | null = null, { nativeForm = true } = {}): FakeDesktopShell {
  const listeners = new Map<string, Set<Listener>>();
  const overrides = new Map<string, (args: Record<string, unknown>) => unknown>();
  let listenFailure: string | null = null;
  const shell: FakeDesktopShell = {
    session: { token: initialToken },
    commands: [],
    invoke: vi.fn(),
    handle(command, body) {
      overrides.set(command, body);
    },
    emit(event, payload = {}) {
      for (const listener of [...(listeners.get(event) ?? [])]) listener(payload, event);
    },
    listenerCount(event) {
      return listeners.get(event)?.size ?? 0;
    },
    failNextListen(reason) {
      listenFailure = reason;
    },
    uninstall() {
      delete window.__VELMORA_IPC__;
      delete (window as { __VELMORA_WINDOWS_DESKTOP__?: boolean }).__VELMORA_WINDOWS_DESKTOP__;
    },
  };

  shell.invoke.mockImplementation(async (command: string, args: Record<string, unknown> = {}) => {
    shell.commands.push(command);
    const override = overrides.get(command);
    if (override) return override(args);
    switch (command) {
      case "get_native_session":
        return { accessToken: shell.session.token };
      case "logout_native_session":
        shell.session.token = null;
        shell.emit(SESSION_CHANGED, { authenticated: false });
        return null;
      case "complete_native_session_hydration":
        return null;
      default:
        throw `Command ${command} not found`;
    }
  });

  const ipc: DesktopIpc = {
    invoke: shell.invoke as unknown as DesktopIpc["invoke"],
    async listen(event, handler) {
      if (listenFailure !== null) {
        const reason = listenFailure;
        listenFailure = null;
        throw reason;
      }
      const set = listeners.get(event) ?? new Set<Listener>();
      set.add(handler);
      listeners.set(event, set);
      return () => {
        set.delete(handler);
      };
    },
    metadata: { currentWindow: { label: "main" } },
  };
  window.__VELMORA_IPC__ = ipc;
  if (nativeForm) (window as { __VELMORA_WINDOWS_DESKTOP__?: boolean }).__VELMORA_WINDOWS_DESKTOP__ = true;
  return shell;
}
