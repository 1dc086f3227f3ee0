import { act, render } from "@testing-library/react";
import { QueryClient } from "@tanstack/react-query";
import { ApiError } from "../../../lib/api";
import { useAuthStore } from "../../../lib/tokenStore";
import { refreshSession } from "../api/authApi";
import { SessionRecovery } from "./SessionRecovery";
import { installFakeDesktopShell, type FakeDesktopShell } from "@/test/fakeDesktopShell";

vi.mock("../api/authApi", () => ({ refreshSession: vi.fn() }));

const refresh = vi.mocked(refreshSession);
const originalStore = useAuthStore.getState();
let shell: FakeDesktopShell | null = null;

/** A refresh whose outcome the test decides later. */
function pendingRefresh() {
  let resolve!: (value: { access_token: string }) => void;
  let reject!: (error: unknown) => void;
  refresh.mockImplementationOnce(() => new Promise((ok, fail) => ((resolve = ok), (reject = fail))));
  return { resolve: (token: string) => resolve({ access_token: token }), reject };
}

async function flush() {
  await act(async () => {
    for (let i = 0; i < 5; i += 1) await Promise.resolve();
  });
}

async function advance(ms: number) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

function fire(target: EventTarget, type: string) {
  act(() => {
    target.dispatchEvent(new Event(type));
  });
}

function mount(queryClient = new QueryClient()) {
  const view = render(<SessionRecovery queryClient={queryClient} />);
  return { ...view, queryClient };
}

beforeEach(() => {
  vi.useFakeTimers({ now: new Date("2026-05-04T10:00:00Z") });
  localStorage.clear();
  sessionStorage.clear();
  sessionStorage.setItem("project-velmora-token", "old-token");
  useAuthStore.setState({ ...originalStore, token: "old-token" });
  refresh.mockReset();
  refresh.mockResolvedValue({ access_token: "new-token" });
});

afterEach(() => {
  shell?.uninstall();
  shell = null;
  vi.useRealTimers();
});

describe("SessionRecovery triggers", () => {
  it("sends nothing without a token, and nothing merely by mounting", async () => {
    useAuthStore.setState({ token: null });
    mount();
    fire(window, "focus");
    fire(window, "online");
    fire(window, "pageshow");
    await advance(120_000);
    expect(refresh).not.toHaveBeenCalled();
  });

  it("makes one refresh of visibility and focus arriving together, and of two focus events 1.5 s apart", async () => {
    mount();
    fire(document, "visibilitychange");
    fire(window, "focus");
    await flush();
    expect(refresh).toHaveBeenCalledTimes(1);
    await advance(1500);
    fire(window, "focus");
    await flush();
    expect(refresh).toHaveBeenCalledTimes(1);
    await advance(600);
    fire(window, "focus");
    await flush();
    expect(refresh).toHaveBeenCalledTimes(2);
  });

  it("ignores a visibility change to hidden", async () => {
    const visibility = vi.spyOn(document, "visibilityState", "get").mockReturnValue("hidden");
    mount();
    fire(document, "visibilitychange");
    await flush();
    expect(refresh).not.toHaveBeenCalled();
    visibility.mockRestore();
  });

  it("drops a trigger that arrives while a refresh is running", async () => {
    const first = pendingRefresh();
    mount();
    fire(window, "focus");
    await advance(5000);
    fire(window, "focus");
    await flush();
    expect(refresh).toHaveBeenCalledTimes(1);
    first.resolve("t2");
    await flush();
    fire(window, "focus");
    await flush();
    expect(refresh).toHaveBeenCalledTimes(2);
  });

  it.each([
    { onlineAfter: 500, secondAt: 2000 },
    { onlineAfter: 3000, secondAt: 3000 },
  ])(
    "after a network failure, an online event $onlineAfter ms later refreshes at $secondAt ms",
    async ({ onlineAfter, secondAt }) => {
      refresh.mockRejectedValueOnce(new ApiError("offline", 0));
      mount();
      fire(window, "focus");
      await flush();
      expect(refresh).toHaveBeenCalledTimes(1);
      await advance(onlineAfter);
      fire(window, "online");
      await flush();
      const waitLeft = secondAt - onlineAfter;
      if (waitLeft > 0) {
        expect(refresh).toHaveBeenCalledTimes(1);
        await advance(waitLeft - 1);
        expect(refresh).toHaveBeenCalledTimes(1);
        await advance(1);
      }
      expect(refresh).toHaveBeenCalledTimes(2);
    },
  );

  it("drops an early online event when the last failure was not a network failure", async () => {
    refresh.mockRejectedValueOnce(new ApiError("Server error", 500));
    mount();
    fire(window, "focus");
    await flush();
    await advance(500);
    fire(window, "online");
    await advance(5000);
    expect(refresh).toHaveBeenCalledTimes(1);
  });

  it("refreshes on the first detector tick after the machine slept, without any page event", async () => {
    mount();
    await advance(30_000);
    expect(refresh).not.toHaveBeenCalled();
    // Ten minutes pass on the wall clock while no timer runs.
    vi.setSystemTime(Date.now() + 10 * 60_000);
    await advance(15_000);
    expect(refresh).toHaveBeenCalledTimes(1);
    await advance(45_000);
    expect(refresh).toHaveBeenCalledTimes(1);
  });

  it("removes every trigger when unmounted, and a late answer changes nothing", async () => {
    const running = pendingRefresh();
    const { unmount } = mount();
    fire(window, "focus");
    await flush();
    unmount();
    running.resolve("late-token");
    await flush();
    expect(useAuthStore.getState().token).toBe("old-token");
    await advance(5000);
    fire(window, "focus");
    vi.setSystemTime(Date.now() + 10 * 60_000);
    await advance(60_000);
    expect(refresh).toHaveBeenCalledTimes(1);
  });
});

describe("SessionRecovery outcomes", () => {
  it("keeps a remembered token in local storage and refetches what is on screen", async () => {
    localStorage.setItem("project-velmora-token", "old-token");
    sessionStorage.clear();
    const { queryClient } = mount();
    const invalidate = vi.spyOn(queryClient, "invalidateQueries");
    fire(window, "focus");
    await flush();
    expect(useAuthStore.getState().token).toBe("new-token");
    expect(localStorage.getItem("project-velmora-token")).toBe("new-token");
    expect(sessionStorage.getItem("project-velmora-token")).toBeNull();
    expect(invalidate).toHaveBeenCalledWith({ type: "active" });
  });

  it("keeps a session-only token in session storage", async () => {
    mount();
    fire(window, "focus");
    await flush();
    expect(sessionStorage.getItem("project-velmora-token")).toBe("new-token");
    expect(localStorage.getItem("project-velmora-token")).toBeNull();
  });

  it("signs out on a refused refresh: the shell first, then token and cache", async () => {
    shell = installFakeDesktopShell("old-token");
    refresh.mockRejectedValueOnce(new ApiError("Not authenticated", 401));
    const { queryClient } = mount();
    queryClient.setQueryData(["current-user"], { id: 1 });
    fire(window, "focus");
    await flush();
    expect(shell.commands).toContain("logout_native_session");
    expect(useAuthStore.getState().token).toBeNull();
    expect(queryClient.getQueryData(["current-user"])).toBeUndefined();
  });

  it("keeps the session when the shell cannot end its own, and tries again on the next trigger", async () => {
    shell = installFakeDesktopShell("old-token");
    shell.handle("logout_native_session", () => {
      throw "shell busy";
    });
    refresh.mockRejectedValue(new ApiError("Not authenticated", 401));
    mount();
    fire(window, "focus");
    await flush();
    expect(useAuthStore.getState().token).toBe("old-token");
    await advance(2000);
    fire(window, "focus");
    await flush();
    expect(refresh).toHaveBeenCalledTimes(2);
  });

  it("keeps the session and the old token on a server error", async () => {
    refresh.mockRejectedValueOnce(new ApiError("Server error", 500));
    const { queryClient } = mount();
    queryClient.setQueryData(["current-user"], { id: 1 });
    fire(window, "focus");
    await flush();
    expect(useAuthStore.getState().token).toBe("old-token");
    expect(queryClient.getQueryData(["current-user"])).toEqual({ id: 1 });
  });
});

describe("SessionRecovery in the Android shell", () => {
  let appStateHandler: ((state: { isActive?: unknown }) => void) | null;
  const remove = vi.fn();

  beforeEach(() => {
    appStateHandler = null;
    remove.mockReset();
    (window as { __VELMORA_MOBILE__?: unknown }).__VELMORA_MOBILE__ = {
      isNativePlatform: () => true,
      getPlatform: () => "android",
      Plugins: {
        App: {
          addListener: async (_event: string, handler: (state: { isActive?: unknown }) => void) => {
            appStateHandler = handler;
            return { remove };
          },
        },
      },
    };
  });

  afterEach(() => {
    delete (window as { __VELMORA_MOBILE__?: unknown }).__VELMORA_MOBILE__;
  });

  it("refreshes when the application returns to the foreground, not on a repeated active report", async () => {
    const { unmount } = mount();
    await flush();
    act(() => appStateHandler!({ isActive: true }));
    await flush();
    expect(refresh).not.toHaveBeenCalled();
    act(() => appStateHandler!({ isActive: false }));
    act(() => appStateHandler!({ isActive: true }));
    await flush();
    expect(refresh).toHaveBeenCalledTimes(1);
    unmount();
    expect(remove).toHaveBeenCalledTimes(1);
  });

  it("removes a listener that arrives after the component was unmounted", async () => {
    const { unmount } = mount();
    unmount();
    await flush();
    expect(remove).toHaveBeenCalledTimes(1);
  });
});
