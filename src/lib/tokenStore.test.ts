import { TOKEN_STORAGE_KEY, clearAppStorage, useAuthStore } from "./tokenStore";

/** Keys that outlive any sign-in or sign-out. */
const ALWAYS_KEPT = [
  "project-velmora-field-notes-workspace:ann%40example.com",
  "project-velmora-field-notes-workspace:",
  "project-velmora-active-project:bob%40example.com",
  "project-velmora-calendar-preferences:ann%40example.com",
  "velmora-qa-menu-sections-v1",
  "velmora:stale-chunk-recovery-attempted",
  "velmora-appearance-v1:ann%40example.com",
  "velmora.analytics.visitor",
  "velmora-chat-alerts:ann%40example.com",
  "other-app-key",
];
/** Keys removed at every sign-in and sign-out. */
const ALWAYS_REMOVED = [
  "project-velmora-calendar-preferences:",
  "project-velmora-calendar-view",
  "project-velmora-companion-welcome",
  "project-velmora-command-center-workspace",
  "project-velmora-field-notes-workspaces",
  "velmora-navigation-v1",
];
/** Kept at sign-in, removed at sign-out. */
const UNSUFFIXED_PROJECT_KEYS = ["project-velmora-field-notes-workspace", "project-velmora-active-project"];

function fill(storage: Storage, keys: string[]): void {
  for (const key of keys) storage.setItem(key, "v");
}

function keysOf(storage: Storage): string[] {
  return Array.from({ length: storage.length }, (_, index) => storage.key(index)!).sort();
}

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  useAuthStore.setState({ token: null });
});

describe("clearAppStorage", () => {
  it.each([
    ["sign-in (project navigation preserved)", true, [...ALWAYS_KEPT, ...UNSUFFIXED_PROJECT_KEYS]],
    ["sign-out", false, ALWAYS_KEPT],
  ])("keeps exactly the surviving keys in both storages at %s", (_name, preserveProjectNavigation, survivors) => {
    for (const storage of [localStorage, sessionStorage])
      fill(storage, [...ALWAYS_KEPT, ...ALWAYS_REMOVED, ...UNSUFFIXED_PROJECT_KEYS]);
    clearAppStorage({ preserveProjectNavigation });
    expect(keysOf(localStorage)).toEqual([...survivors].sort());
    expect(keysOf(sessionStorage)).toEqual([...survivors].sort());
  });

  it("removes adjacent matching keys without skipping any", () => {
    fill(
      localStorage,
      Array.from({ length: 20 }, (_, index) => `project-velmora-x${index}`),
    );
    clearAppStorage();
    expect(localStorage.length).toBe(0);
  });
});

describe("useAuthStore", () => {
  it("setToken stores a remembered token in local storage and clears the previous session's keys", () => {
    fill(localStorage, ["project-velmora-calendar-view", "project-velmora-active-project", "velmora-navigation-v1"]);
    useAuthStore.getState().setToken("t1", true);
    expect(useAuthStore.getState().token).toBe("t1");
    expect(localStorage.getItem(TOKEN_STORAGE_KEY)).toBe("t1");
    expect(sessionStorage.getItem(TOKEN_STORAGE_KEY)).toBeNull();
    expect(keysOf(localStorage)).toEqual(["project-velmora-active-project", TOKEN_STORAGE_KEY]);
  });

  it("setToken without remember after a remembered session keeps the token in session storage only", () => {
    useAuthStore.getState().setToken("old", true);
    useAuthStore.getState().setToken("new");
    expect(localStorage.getItem(TOKEN_STORAGE_KEY)).toBeNull();
    expect(sessionStorage.getItem(TOKEN_STORAGE_KEY)).toBe("new");
  });

  it.each([
    [true, localStorage],
    [false, sessionStorage],
  ])("refreshToken keeps the storage of the session (remembered: %s) and touches nothing else", (remember, storage) => {
    useAuthStore.getState().setToken("t1", remember);
    fill(localStorage, ["project-velmora-calendar-view"]);
    useAuthStore.getState().refreshToken("t2");
    expect(storage.getItem(TOKEN_STORAGE_KEY)).toBe("t2");
    expect((storage === localStorage ? sessionStorage : localStorage).getItem(TOKEN_STORAGE_KEY)).toBeNull();
    expect(localStorage.getItem("project-velmora-calendar-view")).toBe("v");
    expect(useAuthStore.getState().token).toBe("t2");
  });

  it("clearToken removes the token from both storages and the session's keys, unsuffixed project keys included", () => {
    localStorage.setItem(TOKEN_STORAGE_KEY, "a");
    sessionStorage.setItem(TOKEN_STORAGE_KEY, "b");
    fill(localStorage, [...UNSUFFIXED_PROJECT_KEYS, ALWAYS_KEPT[0]]);
    useAuthStore.setState({ token: "a" });
    useAuthStore.getState().clearToken();
    expect(useAuthStore.getState().token).toBeNull();
    expect(keysOf(localStorage)).toEqual([ALWAYS_KEPT[0]]);
    expect(sessionStorage.length).toBe(0);
  });

  it("clearToken retires the chat push subscription without waiting, ignoring failures", async () => {
    const unsubscribe = vi.fn().mockResolvedValue(true);
    const close = vi.fn();
    const getRegistration = vi.fn().mockResolvedValue({
      pushManager: { getSubscription: vi.fn().mockResolvedValue({ unsubscribe }) },
      getNotifications: vi.fn().mockResolvedValue([{ close }, { close }]),
    });
    vi.stubGlobal("navigator", { ...navigator, serviceWorker: { getRegistration } });
    try {
      useAuthStore.getState().clearToken();
      expect(useAuthStore.getState().token).toBeNull();
      await vi.waitFor(() => expect(close).toHaveBeenCalledTimes(2));
      expect(getRegistration).toHaveBeenCalledWith("/chat-notifications-sw.js");
      expect(unsubscribe).toHaveBeenCalled();

      getRegistration.mockRejectedValue(new Error("no workers here"));
      expect(() => useAuthStore.getState().clearToken()).not.toThrow();
    } finally {
      vi.unstubAllGlobals();
    }
  });
});

describe("initial token", () => {
  async function freshStoreToken(): Promise<string | null> {
    vi.resetModules();
    const module = await import("./tokenStore");
    return module.useAuthStore.getState().token;
  }

  it.each([
    ["local storage wins over session storage", "local", "session", "local"],
    ["an empty local value still wins", "", "session", ""],
    ["session storage when local has none", null, "session", "session"],
    ["null when neither has one", null, null, null],
  ])("%s", async (_name, local, session, expected) => {
    if (local !== null) localStorage.setItem(TOKEN_STORAGE_KEY, local);
    if (session !== null) sessionStorage.setItem(TOKEN_STORAGE_KEY, session);
    expect(await freshStoreToken()).toBe(expected);
  });
});
