/**
 * Test stand-in for the shell's page-side bridge: answers commands from a
 * script, records every call and delivers events on demand.
 */
import type { DesktopIpc } from "./bridge";

export type CommandAnswer = (command: string, args: Record<string, unknown>) => unknown;

export function installFakeShell(answer: CommandAnswer, label = "main") {
  const calls: Array<{ command: string; args: Record<string, unknown> }> = [];
  const listeners = new Map<string, Set<(payload: unknown, event: string) => void>>();
  const ipc: DesktopIpc = {
    metadata: { currentWindow: { label } },
    invoke: async (command, args = {}) => {
      calls.push({ command, args });
      return answer(command, args);
    },
    listen: async (event, handler) => {
      const set = listeners.get(event) ?? new Set();
      set.add(handler);
      listeners.set(event, set);
      return () => {
        set.delete(handler);
      };
    },
  };
  window.__VELMORA_IPC__ = ipc;
  return {
    calls,
    commands: () => calls.map((c) => c.command),
    emit: (event: string, payload: unknown) => listeners.get(event)?.forEach((h) => h(payload, event)),
    listenerCount: (event: string) => listeners.get(event)?.size ?? 0,
  };
}

/**
 * Replaces the DOM test environment's slow script implementations of btoa/atob
 * with Node's own, for tests that move megabytes.
 */
export function useFastBase64() {
  vi.stubGlobal("btoa", (text: string) => Buffer.from(text, "latin1").toString("base64"));
  vi.stubGlobal("atob", (text: string) => Buffer.from(text, "base64").toString("latin1"));
}

/** Byte comparison without the matcher's element-by-element diff, which is slow for large arrays. */
export function sameBytes(a: Uint8Array, b: Uint8Array): boolean {
  return Buffer.from(a.buffer, a.byteOffset, a.byteLength).equals(Buffer.from(b.buffer, b.byteOffset, b.byteLength));
}
