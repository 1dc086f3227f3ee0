import { currentWindowLabel, hasDesktopBridge, invoke, listen, NO_BRIDGE_ERROR, type DesktopIpc } from "./bridge";

/** A stand-in for the shell's page-side bridge: records calls, delivers events on demand. */
function installFakeBridge(answer: (command: string, args: Record<string, unknown>) => Promise<unknown>) {
  const listeners = new Map<string, Set<(payload: unknown, event: string) => void>>();
  const calls: Array<{ command: string; args: Record<string, unknown> | undefined }> = [];
  const fake: DesktopIpc = {
    invoke: (command, args) => {
      calls.push({ command, args });
      return answer(command, args ?? {});
    },
    listen: async (event, handler) => {
      if (event === "refused") throw "Command event.listen not allowed by ACL";
      const set = listeners.get(event) ?? new Set();
      set.add(handler);
      listeners.set(event, set);
      return () => set.delete(handler);
    },
    metadata: { currentWindow: { label: "main" } },
  };
  window.__VELMORA_IPC__ = fake;
  const emit = (event: string, payload: unknown) => listeners.get(event)?.forEach((h) => h(payload, event));
  return { calls, emit };
}

afterEach(() => {
  delete window.__VELMORA_IPC__;
});

describe("desktop bridge outside the shell", () => {
  it("reports no bridge and rejects every call with the fixed text", async () => {
    expect(hasDesktopBridge()).toBe(false);
    expect(currentWindowLabel()).toBeNull();
    await expect(invoke("open_support_email")).rejects.toBe(NO_BRIDGE_ERROR);
    await expect(listen("x", () => {})).rejects.toBe(NO_BRIDGE_ERROR);
  });

  it("ignores a malformed global without an invoke function", () => {
    (window as unknown as { __VELMORA_IPC__: unknown }).__VELMORA_IPC__ = { metadata: {} };
    expect(hasDesktopBridge()).toBe(false);
    expect(currentWindowLabel()).toBeNull();
  });
});

describe("desktop bridge inside the shell", () => {
  it("passes command and arguments through and resolves with the answer", async () => {
    const { calls } = installFakeBridge(async (command, args) => ({ command, args }));
    expect(hasDesktopBridge()).toBe(true);
    expect(currentWindowLabel()).toBe("main");

    await expect(invoke<{ command: string }>("sign_in_windows", { email: "a@b.c", password: "pw" })).resolves.toEqual({
      command: "sign_in_windows",
      args: { email: "a@b.c", password: "pw" },
    });
    await invoke("print_finance_document");
    expect(calls[1]).toEqual({ command: "print_finance_document", args: {} });
  });

  it.each([
    ["a plain text", "The email app could not be opened", "The email app could not be opened"],
    ["an Error", new Error("unavailable"), "unavailable"],
    ["a JSON value", { code: 3 }, '{"code":3}'],
    ["undefined", undefined, "undefined"],
  ])("rejects with a string when the command fails with %s", async (_label, reason, expected) => {
    installFakeBridge(() => Promise.reject(reason));
    await expect(invoke("native_location_current")).rejects.toBe(expected);
  });

  it("delivers event payloads until the listener is removed", async () => {
    const { emit } = installFakeBridge(async () => null);
    const seen: unknown[] = [];
    const unlisten = await listen<{ authenticated: boolean }>("velmora-native-session-changed", (payload) =>
      seen.push(payload.authenticated),
    );
    emit("velmora-native-session-changed", { authenticated: true });
    emit("other-event", { authenticated: false });
    unlisten();
    emit("velmora-native-session-changed", { authenticated: false });
    expect(seen).toEqual([true]);
  });

  it("rejects with the refusal text when a registration is refused", async () => {
    installFakeBridge(async () => null);
    await expect(listen("refused", () => {})).rejects.toBe("Command event.listen not allowed by ACL");
  });
});
