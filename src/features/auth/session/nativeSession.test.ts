import { useAuthStore } from "../../../lib/tokenStore";
import {
  NATIVE_SESSION_ATTEMPTS,
  completeNativeSessionHydration,
  endNativeSession,
  importNativeSession,
  readNativeSession,
  resetNativeSessionPlugin,
  subscribeNativeSessionChanges,
} from "./nativeSession";
import { installFakeDesktopShell, SESSION_CHANGED, type FakeDesktopShell } from "@/test/fakeDesktopShell";

const TOKEN_KEY = "project-velmora-token";
let shell: FakeDesktopShell | null = null;
let errorLog: ReturnType<typeof vi.spyOn>;
const originalStore = useAuthStore.getState();

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  useAuthStore.setState({ ...originalStore, token: null });
  resetNativeSessionPlugin();
  errorLog = vi.spyOn(console, "error").mockImplementation(() => undefined);
});

afterEach(() => {
  shell?.uninstall();
  shell = null;
  delete window.__VELMORA_MOBILE__;
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("in a plain browser", () => {
  it("answers no session and touches nothing", async () => {
    const setToken = vi.spyOn(useAuthStore.getState(), "setToken");
    await importNativeSession();
    expect(await readNativeSession()).toEqual({ accessToken: null });
    await expect(endNativeSession()).resolves.toBeUndefined();
    await expect(completeNativeSessionHydration()).resolves.toBeUndefined();
    const end = await subscribeNativeSessionChanges(() => undefined);
    end();
    expect(setToken).not.toHaveBeenCalled();
    expect(errorLog).not.toHaveBeenCalled();
  });
});

describe("in the desktop shell", () => {
  it.each([
    [undefined, null],
    [null, null],
    [{}, null],
    [{ accessToken: null }, null],
    [{ accessToken: "tok", other: 1 }, "tok"],
    [{ accessToken: 42 }, null],
  ])("normalises the answer %j of get_native_session", async (answer, expected) => {
    shell = installFakeDesktopShell();
    shell.handle("get_native_session", () => answer);
    expect(await readNativeSession()).toEqual({ accessToken: expected });
  });

  it("imports the shell's token into session storage with one read", async () => {
    shell = installFakeDesktopShell("native-token");
    await importNativeSession();
    expect(shell.commands).toEqual(["get_native_session"]);
    expect(useAuthStore.getState().token).toBe("native-token");
    expect(sessionStorage.getItem(TOKEN_KEY)).toBe("native-token");
    expect(localStorage.getItem(TOKEN_KEY)).toBeNull();
  });

  it.each([
    ["no session", null],
    ["an empty token", ""],
  ])("leaves the store alone with %s, without pause or log", async (_label, token) => {
    shell = installFakeDesktopShell(token);
    useAuthStore.setState({ token: "held" });
    const started = Date.now();
    await importNativeSession();
    expect(Date.now() - started).toBeLessThan(100);
    expect(shell.commands).toEqual(["get_native_session"]);
    expect(useAuthStore.getState().token).toBe("held");
    expect(errorLog).not.toHaveBeenCalled();
  });

  it("does not store again a token the store already holds", async () => {
    shell = installFakeDesktopShell("same");
    useAuthStore.getState().setToken("same");
    const setToken = vi.fn();
    useAuthStore.setState({ setToken });
    await importNativeSession();
    expect(setToken).not.toHaveBeenCalled();
  });

  it("keeps a token the page renewed when the page reloads", async () => {
    // The shell still holds the token it signed in with; the page refreshed it since.
    shell = installFakeDesktopShell("signed-in-token");
    sessionStorage.setItem(TOKEN_KEY, "renewed-token");
    useAuthStore.setState({ token: "renewed-token" });
    await importNativeSession();
    expect(useAuthStore.getState().token).toBe("renewed-token");
    expect(sessionStorage.getItem(TOKEN_KEY)).toBe("renewed-token");
  });

  it("logs a failed read once and still resolves", async () => {
    shell = installFakeDesktopShell();
    shell.handle("get_native_session", () => {
      throw "bridge down";
    });
    await expect(importNativeSession()).resolves.toBeUndefined();
    expect(errorLog).toHaveBeenCalledTimes(1);
    expect(errorLog).toHaveBeenCalledWith("VELMORA native session bootstrap failed", {
      context: "initial native session import",
      error: "bridge down",
    });
  });

  it("ends and acknowledges the session through the shell's commands and passes rejections on", async () => {
    shell = installFakeDesktopShell("tok");
    await completeNativeSessionHydration();
    await endNativeSession();
    expect(shell.commands).toEqual(["complete_native_session_hydration", "logout_native_session"]);
    expect(shell.session.token).toBeNull();
    shell.handle("logout_native_session", () => {
      throw "refused";
    });
    await expect(endNativeSession()).rejects.toBe("refused");
  });

  it("re-reads the session on every change event instead of trusting the payload", async () => {
    shell = installFakeDesktopShell(null);
    const seen: Array<string | null> = [];
    const end = await subscribeNativeSessionChanges((snapshot) => {
      seen.push(snapshot.accessToken);
    });
    shell.session.token = "new";
    shell.emit(SESSION_CHANGED, { authenticated: false });
    await vi.waitFor(() => expect(seen).toEqual(["new"]));
    end();
    shell.emit(SESSION_CHANGED, { authenticated: true });
    await new Promise((resolve) => setTimeout(resolve, 10));
    expect(seen).toEqual(["new"]);
  });
});

describe("in the mobile shell", () => {
  function installMobile(plugin: Record<string, unknown> | null, platform: string | undefined = "android") {
    window.__VELMORA_MOBILE__ = {
      getPlatform: () => platform as string,
      ...(plugin ? { Plugins: { NativeSession: plugin } } : {}),
    } as never;
  }

  it("reads up to twelve times, 150 ms apart, and leaves the store as it was", async () => {
    vi.useFakeTimers();
    const getNativeSession = vi.fn(async () => ({ accessToken: null }));
    installMobile({ getNativeSession });
    useAuthStore.setState({ token: "held" });
    const done = importNativeSession();
    await vi.advanceTimersByTimeAsync(11 * 150 - 1);
    expect(getNativeSession).toHaveBeenCalledTimes(11);
    await vi.advanceTimersByTimeAsync(1);
    await done;
    expect(getNativeSession).toHaveBeenCalledTimes(NATIVE_SESSION_ATTEMPTS);
    expect(useAuthStore.getState().token).toBe("held");
    expect(errorLog).not.toHaveBeenCalled();
  });

  it("stops at the first token", async () => {
    vi.useFakeTimers();
    const getNativeSession = vi
      .fn()
      .mockResolvedValueOnce({ accessToken: null })
      .mockResolvedValueOnce({ accessToken: "mobile-token" });
    installMobile({ getNativeSession });
    const done = importNativeSession();
    await vi.advanceTimersByTimeAsync(150);
    await done;
    expect(getNativeSession).toHaveBeenCalledTimes(2);
    expect(useAuthStore.getState().token).toBe("mobile-token");
  });

  it("counts a read slower than 500 ms as failed and logs the timeout after the last attempt", async () => {
    vi.useFakeTimers();
    const getNativeSession = vi.fn(() => new Promise(() => undefined));
    installMobile({ getNativeSession });
    let settled = false;
    const done = importNativeSession().then(() => {
      settled = true;
    });
    await vi.advanceTimersByTimeAsync(12 * 500 + 11 * 150 - 1);
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await done;
    expect(errorLog).toHaveBeenCalledTimes(1);
    expect(errorLog).toHaveBeenCalledWith("VELMORA native session bootstrap failed", {
      context: "initial native session import",
      error: "Timed out waiting for native session bridge.",
    });
  });

  it("treats an iPhone browser without a plugin as the mobile shell: twelve quick failures, one log", async () => {
    vi.useFakeTimers();
    vi.spyOn(navigator, "userAgent", "get").mockReturnValue("Mozilla/5.0 (iPhone; CPU iPhone OS 18_0 like Mac OS X)");
    let settled = false;
    const done = importNativeSession().then(() => {
      settled = true;
    });
    await vi.advanceTimersByTimeAsync(11 * 150 - 1);
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await done;
    expect(settled).toBe(true);
    expect(errorLog).toHaveBeenCalledTimes(1);
  });
});
