import { render } from "@testing-library/react";
import { QueryClient } from "@tanstack/react-query";
import { apiRequest } from "../../../lib/api";
import { useAuthStore } from "../../../lib/tokenStore";
import { NativeSessionSync } from "./NativeSessionSync";
import { importNativeSession, resetNativeSessionPlugin } from "./nativeSession";
import { installFakeDesktopShell, SESSION_CHANGED, type FakeDesktopShell } from "@/test/fakeDesktopShell";

// The user record is the only request the synchroniser makes (GET /auth/me).
vi.mock("../../../lib/api", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../../../lib/api")>()),
  apiRequest: vi.fn(),
}));

const currentUser = vi.mocked(apiRequest);
const USER = { id: 1, email: "a@example.com", full_name: "A", role: "admin", is_owner: true } as never;
const originalStore = useAuthStore.getState();
let shell: FakeDesktopShell | null = null;
let errorLog: ReturnType<typeof vi.spyOn>;

function seededCache(): QueryClient {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  client.setQueryData(["projects"], ["old workspace data"]);
  return client;
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  useAuthStore.setState({ ...originalStore, token: null });
  resetNativeSessionPlugin();
  currentUser.mockReset();
  currentUser.mockResolvedValue(USER);
  errorLog = vi.spyOn(console, "error").mockImplementation(() => undefined);
});

afterEach(() => {
  shell?.uninstall();
  shell = null;
  delete window.__VELMORA_MOBILE__;
  vi.useRealTimers();
  vi.restoreAllMocks();
});

it("registers nothing in a plain browser", async () => {
  const client = seededCache();
  const fetchQuery = vi.spyOn(client, "fetchQuery");
  render(<NativeSessionSync queryClient={client} />);
  await flush();
  expect(fetchQuery).not.toHaveBeenCalled();
  expect(useAuthStore.getState().token).toBeNull();
  expect(client.getQueryData(["projects"])).toEqual(["old workspace data"]);
});

describe("in the desktop shell", () => {
  it("adopts a new session from the change event: cache cleared first, user fetched, then acknowledged", async () => {
    shell = installFakeDesktopShell(null);
    const client = seededCache();
    render(<NativeSessionSync queryClient={client} />);
    await vi.waitFor(() => expect(shell!.listenerCount(SESSION_CHANGED)).toBe(1));

    shell.session.token = "handoff-token";
    shell.emit(SESSION_CHANGED, { authenticated: true });

    await vi.waitFor(() => expect(shell!.commands).toContain("complete_native_session_hydration"));
    expect(useAuthStore.getState().token).toBe("handoff-token");
    expect(client.getQueryData(["projects"])).toBeUndefined();
    expect(client.getQueryData(["current-user"])).toEqual(USER);
    expect(currentUser).toHaveBeenCalledTimes(1);
  });

  it("keeps the cache for a token the store already holds, but refetches the user and acknowledges", async () => {
    shell = installFakeDesktopShell("same");
    useAuthStore.getState().setToken("same");
    const client = seededCache();
    render(<NativeSessionSync queryClient={client} />);
    await vi.waitFor(() => expect(shell!.listenerCount(SESSION_CHANGED)).toBe(1));
    shell.emit(SESSION_CHANGED, { authenticated: true });
    await vi.waitFor(() => expect(shell!.commands).toContain("complete_native_session_hydration"));
    expect(client.getQueryData(["projects"])).toEqual(["old workspace data"]);
    expect(currentUser).toHaveBeenCalledTimes(1);
  });

  it("clears the store and the whole cache when the shell reports no session", async () => {
    shell = installFakeDesktopShell(null);
    useAuthStore.getState().setToken("browser-token", true);
    const client = seededCache();
    render(<NativeSessionSync queryClient={client} />);
    await vi.waitFor(() => expect(shell!.listenerCount(SESSION_CHANGED)).toBe(1));
    shell.emit(SESSION_CHANGED, { authenticated: false });
    await vi.waitFor(() => expect(useAuthStore.getState().token).toBeNull());
    expect(localStorage.getItem("project-velmora-token")).toBeNull();
    expect(client.getQueryData(["projects"])).toBeUndefined();
  });

  it("stores a token seen in two quick events only once", async () => {
    shell = installFakeDesktopShell(null);
    const client = seededCache();
    const clear = vi.spyOn(client, "clear");
    render(<NativeSessionSync queryClient={client} />);
    await vi.waitFor(() => expect(shell!.listenerCount(SESSION_CHANGED)).toBe(1));
    shell.session.token = "t1";
    shell.emit(SESSION_CHANGED, { authenticated: true });
    shell.emit(SESSION_CHANGED, { authenticated: true });
    await vi.waitFor(() => expect(shell!.commands.filter((c) => c === "complete_native_session_hydration")).toHaveLength(2));
    expect(clear).toHaveBeenCalledTimes(1);
  });

  it("keeps an adopted token but sends no acknowledgement when the user cannot be loaded", async () => {
    shell = installFakeDesktopShell(null);
    currentUser.mockRejectedValue(new Error("Unable to connect to VELMORA. Check your connection and try again."));
    render(<NativeSessionSync queryClient={seededCache()} />);
    await vi.waitFor(() => expect(shell!.listenerCount(SESSION_CHANGED)).toBe(1));
    shell.session.token = "t1";
    shell.emit(SESSION_CHANGED, { authenticated: true });
    await vi.waitFor(() => expect(errorLog).toHaveBeenCalled());
    expect(errorLog).toHaveBeenCalledWith("VELMORA native session bootstrap failed", {
      context: "browser handoff session hydration",
      error: "Unable to connect to VELMORA. Check your connection and try again.",
    });
    expect(useAuthStore.getState().token).toBe("t1");
    expect(shell.commands).not.toContain("complete_native_session_hydration");
  });

  it("logs a refused listener registration", async () => {
    shell = installFakeDesktopShell(null);
    shell.failNextListen("Command event.listen not allowed by ACL");
    render(<NativeSessionSync queryClient={seededCache()} />);
    await vi.waitFor(() =>
      expect(errorLog).toHaveBeenCalledWith("VELMORA native session bootstrap failed", {
        context: "native session listener registration",
        error: "Command event.listen not allowed by ACL",
      }),
    );
  });

  it("fills an empty store at start-up without acknowledging, but never replaces a renewed token", async () => {
    shell = installFakeDesktopShell("native");
    const client = seededCache();
    const { unmount } = render(<NativeSessionSync queryClient={client} />);
    await vi.waitFor(() => expect(useAuthStore.getState().token).toBe("native"));
    expect(shell.commands).not.toContain("complete_native_session_hydration");
    unmount();

    useAuthStore.getState().refreshToken("renewed");
    render(<NativeSessionSync queryClient={client} />);
    await vi.waitFor(() => expect(shell!.commands.filter((c) => c === "get_native_session")).toHaveLength(2));
    await flush();
    expect(useAuthStore.getState().token).toBe("renewed");
  });

  it("ignores events after unmount", async () => {
    shell = installFakeDesktopShell(null);
    const { unmount } = render(<NativeSessionSync queryClient={seededCache()} />);
    await vi.waitFor(() => expect(shell!.listenerCount(SESSION_CHANGED)).toBe(1));
    await flush();
    unmount();
    expect(shell.listenerCount(SESSION_CHANGED)).toBe(0);
    shell.session.token = "late";
    shell.emit(SESSION_CHANGED, { authenticated: true });
    await flush();
    expect(useAuthStore.getState().token).toBeNull();
  });

  it("ends with one stored token whichever of the sign-in page's import and the event comes first", async () => {
    shell = installFakeDesktopShell(null);
    const client = seededCache();
    const setToken = vi.spyOn(useAuthStore.getState(), "setToken");
    useAuthStore.setState({ setToken });
    render(<NativeSessionSync queryClient={client} />);
    await vi.waitFor(() => expect(shell!.listenerCount(SESSION_CHANGED)).toBe(1));
    shell.session.token = "signed-in";
    shell.emit(SESSION_CHANGED, { authenticated: true });
    await importNativeSession();
    await vi.waitFor(() => expect(shell!.commands).toContain("complete_native_session_hydration"));
    expect(setToken).toHaveBeenCalledTimes(1);
    expect(useAuthStore.getState().token).toBe("signed-in");
  });
});

it("makes no further attempt once unmounted during the mobile start-up re-import", async () => {
  vi.useFakeTimers();
  const getNativeSession = vi.fn(async () => ({ accessToken: null }));
  window.__VELMORA_MOBILE__ = {
    getPlatform: () => "android",
    Plugins: { NativeSession: { getNativeSession, addListener: async () => ({ remove() {} }) } },
  } as never;
  const { unmount } = render(<NativeSessionSync queryClient={seededCache()} />);
  await vi.advanceTimersByTimeAsync(160);
  const calls = getNativeSession.mock.calls.length;
  expect(calls).toBeGreaterThanOrEqual(1);
  unmount();
  getNativeSession.mockResolvedValue({ accessToken: "late" } as never);
  await vi.advanceTimersByTimeAsync(3000);
  expect(getNativeSession.mock.calls.length).toBe(calls);
  expect(useAuthStore.getState().token).toBeNull();
});
