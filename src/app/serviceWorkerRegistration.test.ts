import { registerServiceWorker } from "./serviceWorkerRegistration";

/** A stand-in for navigator.serviceWorker with just what the registration uses. */
class FakeContainer extends EventTarget {
  controller: object | null = null;
  registration = Object.assign(new EventTarget(), {
    installing: null as (EventTarget & { state: string; postMessage: ReturnType<typeof vi.fn> }) | null,
    waiting: null as { postMessage: ReturnType<typeof vi.fn> } | null,
  });
  register = vi.fn(async () => this.registration);
  registrations = [{ unregister: vi.fn(async () => true) }, { unregister: vi.fn(async () => true) }];
  getRegistrations = vi.fn(async () => this.registrations);
}

let container: FakeContainer;

function fakeCaches(names: string[]) {
  const store = new Set(names);
  return {
    names: store,
    keys: vi.fn(async () => [...store]),
    delete: vi.fn(async (name: string) => store.delete(name)),
  };
}

let readyState: DocumentReadyState;

beforeEach(() => {
  readyState = "interactive";
  vi.spyOn(document, "readyState", "get").mockImplementation(() => readyState);
  container = new FakeContainer();
  vi.stubGlobal("navigator", { ...navigator, serviceWorker: container, userAgent: navigator.userAgent });
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  delete window.__VELMORA_IPC__;
});

describe("registerServiceWorker in a browser", () => {
  it("registers /sw.js after the load event", async () => {
    registerServiceWorker();
    expect(container.register).not.toHaveBeenCalled();
    window.dispatchEvent(new Event("load"));
    await vi.waitFor(() => expect(container.register).toHaveBeenCalledWith("/sw.js"));
  });

  it("registers at once when the page has already loaded", async () => {
    readyState = "complete";
    registerServiceWorker();
    await vi.waitFor(() => expect(container.register).toHaveBeenCalledWith("/sw.js"));
  });

  it("does nothing in development", () => {
    registerServiceWorker({ isDevelopment: true });
    window.dispatchEvent(new Event("load"));
    expect(container.register).not.toHaveBeenCalled();
  });

  it.each([
    ["a page that had a controller reloads exactly once", true, 1],
    ["a first visit without a controller never reloads", false, 0],
  ])("%s", (_name, controlled, reloads) => {
    container.controller = controlled ? {} : null;
    const reloadPage = vi.fn();
    registerServiceWorker({ reloadPage });
    container.dispatchEvent(new Event("controllerchange"));
    container.dispatchEvent(new Event("controllerchange"));
    expect(reloadPage).toHaveBeenCalledTimes(reloads);
  });

  it("tells a waiting worker and a newly installed one to skip waiting when a controller exists", async () => {
    container.controller = {};
    container.registration.waiting = { postMessage: vi.fn() };
    registerServiceWorker({ reloadPage: vi.fn() });
    window.dispatchEvent(new Event("load"));
    await vi.waitFor(() => expect(container.registration.waiting!.postMessage).toHaveBeenCalledWith({ type: "SKIP_WAITING" }));

    const installing = Object.assign(new EventTarget(), { state: "installing", postMessage: vi.fn() });
    container.registration.installing = installing;
    container.registration.dispatchEvent(new Event("updatefound"));
    installing.state = "installed";
    installing.dispatchEvent(new Event("statechange"));
    expect(installing.postMessage).toHaveBeenCalledWith({ type: "SKIP_WAITING" });
  });

  it("warns when registration fails", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    container.register.mockRejectedValueOnce(new Error("blocked"));
    registerServiceWorker();
    window.dispatchEvent(new Event("load"));
    await vi.waitFor(() => expect(warn).toHaveBeenCalledWith("VELMORA service worker registration failed.", expect.any(Error)));
    warn.mockRestore();
  });
});

describe("registerServiceWorker inside the desktop shell", () => {
  beforeEach(() => {
    window.__VELMORA_IPC__ = { invoke: vi.fn(), listen: vi.fn(), metadata: { currentWindow: { label: "main" } } };
  });

  it("unregisters every worker and deletes only the shell caches, registering nothing", async () => {
    const cacheStorage = fakeCaches(["project-velmora-shell-v1", "project-velmora-shell-", "pdf-cache", "velmora-shell-x"]);
    vi.stubGlobal("caches", cacheStorage);
    registerServiceWorker();
    window.dispatchEvent(new Event("load"));
    await vi.waitFor(() => expect(cacheStorage.delete).toHaveBeenCalledTimes(2));
    expect(container.registrations.every((registration) => registration.unregister.mock.calls.length === 1)).toBe(true);
    expect([...cacheStorage.names]).toEqual(["pdf-cache", "velmora-shell-x"]);
    expect(container.register).not.toHaveBeenCalled();
  });

  it("warns about each failing step and still cleans the caches", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    container.getRegistrations.mockRejectedValueOnce(new Error("no access"));
    const cacheStorage = fakeCaches(["project-velmora-shell-a"]);
    cacheStorage.keys.mockRejectedValueOnce(new Error("no caches"));
    vi.stubGlobal("caches", cacheStorage);
    registerServiceWorker();
    await vi.waitFor(() => expect(warn).toHaveBeenCalledTimes(2));
    expect(warn.mock.calls.map((call) => call[0])).toEqual([
      "VELMORA native service worker cleanup failed.",
      "VELMORA native cache cleanup failed.",
    ]);
    warn.mockRestore();
  });
});
