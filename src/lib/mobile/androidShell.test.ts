import { afterEach, describe, expect, it, vi } from "vitest";
import { createMemoryRouter } from "react-router";
import { pushAndroidBackLayer } from "./androidBackLayers";
import { installAndroidBackButton, installAndroidDeepLinks, isAndroidNative } from "./androidShell";

type Handler = (event?: unknown) => void;

/** A stand-in for the Android shell's bridge object with its application facility. */
function installFakeAndroidShell({ platform = "android", launchUrl = null as string | null } = {}) {
  const handlers = new Map<string, Handler[]>();
  let releaseLaunch: (() => void) | null = null;
  const app = {
    addListener: vi.fn(async (event: string, handler: Handler) => {
      handlers.set(event, [...(handlers.get(event) ?? []), handler]);
      return {
        remove: vi.fn(() =>
          handlers.set(
            event,
            (handlers.get(event) ?? []).filter((entry) => entry !== handler),
          ),
        ),
      };
    }),
    getLaunchUrl: vi.fn(
      () =>
        new Promise<{ url: string } | undefined>((resolve) => {
          releaseLaunch = () => resolve(launchUrl === null ? undefined : { url: launchUrl });
        }),
    ),
    exitApp: vi.fn(),
  };
  window.__VELMORA_MOBILE__ = {
    isNativePlatform: () => true,
    getPlatform: () => platform,
    Plugins: { App: app },
  } as unknown as Window["__VELMORA_MOBILE__"];
  return {
    app,
    emit: (event: string, payload?: unknown) => (handlers.get(event) ?? []).forEach((handler) => handler(payload)),
    listenerCount: (event: string) => (handlers.get(event) ?? []).length,
    releaseLaunch: () => releaseLaunch?.(),
  };
}

function makeRouter(initial: string) {
  const page = { element: null };
  return createMemoryRouter(
    ["/", "/app", "/app/calendar", "/app/leads", "/app/projects", "/login"].map((path) => ({ path, ...page })),
    { initialEntries: [initial] },
  );
}

const tick = () => new Promise((resolve) => setTimeout(resolve, 0));
const APP_LINK = "https://api.velmora.app";

afterEach(() => {
  delete window.__VELMORA_MOBILE__;
});

describe("Android detection", () => {
  it("is true only for a native Android bridge", () => {
    expect(isAndroidNative()).toBe(false);
    installFakeAndroidShell({ platform: "ios" });
    expect(isAndroidNative()).toBe(false);
    installFakeAndroidShell();
    expect(isAndroidNative()).toBe(true);
  });
});

describe("outside the Android shell", () => {
  it("both installers resolve at once and register nothing", async () => {
    const router = makeRouter("/app");
    const navigate = vi.spyOn(router, "navigate");
    const removeBack = await installAndroidBackButton(router);
    const removeLinks = await installAndroidDeepLinks(router);
    removeBack();
    removeLinks();
    expect(navigate).not.toHaveBeenCalled();
  });
});

describe("Android back button", () => {
  it("closes an open menu first, then walks back, then goes to /app, then exits", async () => {
    const shell = installFakeAndroidShell();
    const router = makeRouter("/app");
    const remove = await installAndroidBackButton(router);
    await router.navigate("/app/leads");

    const closeMenu = vi.fn();
    const removeLayer = pushAndroidBackLayer(closeMenu);
    shell.emit("backButton");
    expect(closeMenu).toHaveBeenCalledTimes(1);
    expect(router.state.location.pathname).toBe("/app/leads");
    removeLayer();

    shell.emit("backButton");
    await tick();
    expect(router.state.location.pathname).toBe("/app");

    shell.emit("backButton");
    await tick();
    expect(shell.app.exitApp).toHaveBeenCalledTimes(1);
    remove();
    await tick();
    expect(shell.listenerCount("backButton")).toBe(0);
  });

  it("does nothing while a swallowing layer is open", async () => {
    const shell = installFakeAndroidShell();
    const router = makeRouter("/app");
    const remove = await installAndroidBackButton(router);
    const removeLayer = pushAndroidBackLayer(() => undefined, true);
    shell.emit("backButton");
    await tick();
    expect(router.state.location.pathname).toBe("/app");
    expect(shell.app.exitApp).not.toHaveBeenCalled();
    removeLayer();
    remove();
  });

  it("from a page reached directly by a deep link goes to /app, replacing the entry", async () => {
    const shell = installFakeAndroidShell();
    const router = makeRouter("/app/calendar");
    const remove = await installAndroidBackButton(router);
    shell.emit("backButton");
    await tick();
    expect(router.state.location.pathname).toBe("/app");
    expect(router.state.historyAction).toBe("REPLACE");
    shell.emit("backButton");
    expect(shell.app.exitApp).toHaveBeenCalledTimes(1);
    remove();
  });

  it("counts a push to the same address as one entry", async () => {
    const shell = installFakeAndroidShell();
    const router = makeRouter("/login");
    const remove = await installAndroidBackButton(router);
    await router.navigate("/login");
    shell.emit("backButton");
    expect(shell.app.exitApp).toHaveBeenCalledTimes(1);
    remove();
  });
});

describe("Android deep links", () => {
  it("routes the launch address first, replacing, and queued links after it without repeating it", async () => {
    const launch = `${APP_LINK}/app/leads`;
    const shell = installFakeAndroidShell({ launchUrl: launch });
    const router = makeRouter("/app");
    const navigate = vi.spyOn(router, "navigate");
    const installing = installAndroidDeepLinks(router);
    await tick();
    shell.emit("appUrlOpen", { url: launch });
    shell.emit("appUrlOpen", { url: `${APP_LINK}/app/projects?projectId=7` });
    shell.emit("appUrlOpen", { url: "https://evil.test/app" });
    expect(navigate).not.toHaveBeenCalled();
    shell.releaseLaunch();
    const remove = await installing;
    expect(navigate.mock.calls).toEqual([
      ["/app/leads", { replace: true }],
      ["/app/projects?projectId=7", { replace: false }],
    ]);

    shell.emit("appUrlOpen", { url: `${APP_LINK}/app/` });
    expect(navigate).toHaveBeenLastCalledWith("/app", { replace: false });
    remove();
    shell.emit("appUrlOpen", { url: `${APP_LINK}/app/leads` });
    expect(navigate).toHaveBeenCalledTimes(3);
  });

  it("starts without a launch address", async () => {
    const shell = installFakeAndroidShell();
    const router = makeRouter("/app");
    const navigate = vi.spyOn(router, "navigate");
    const installing = installAndroidDeepLinks(router);
    await tick();
    shell.releaseLaunch();
    const remove = await installing;
    expect(navigate).not.toHaveBeenCalled();
    remove();
  });
});
