/**
 * The Android branch of the mobile companion shell: detection, the hardware
 * back button and opened app links. Inside the desktop shell and in browsers
 * the installers return at once with a remover that does nothing.
 */
import type { DataRouter } from "react-router";
import { getMobileShellBridge } from "../runtime";
import { mobileAppFacility, type ListenerHandle } from "./appFacility";
import { dismissTopAndroidBackLayer } from "./androidBackLayers";
import { AndroidHistoryTracker, type HistoryAction } from "./androidHistory";
import { androidDeepLinkTarget } from "./androidDeepLinks";

type Remover = () => void;
const noop: Remover = () => undefined;

/** The part of the application router these installers use. */
export type AndroidRouter = Pick<DataRouter, "state" | "subscribe" | "navigate">;

/** True only inside the Android mobile shell. */
export function isAndroidNative(): boolean {
  if (typeof window === "undefined") return false;
  const bridge = getMobileShellBridge();
  if (!bridge) return false;
  try {
    return bridge.isNativePlatform?.() === true && bridge.getPlatform?.() === "android";
  } catch {
    return false;
  }
}

function releaser(registration: Promise<ListenerHandle> | ListenerHandle): Remover {
  return () => {
    void Promise.resolve(registration)
      .then((handle) => handle.remove())
      .catch(() => undefined);
  };
}

export async function installAndroidBackButton(router: AndroidRouter): Promise<Remover> {
  if (!isAndroidNative()) return noop;
  const app = mobileAppFacility();
  if (!app) return noop;

  const tracker = new AndroidHistoryTracker(router.state.location);
  const unsubscribe = router.subscribe((state) => {
    tracker.update(state.location, state.historyAction as HistoryAction);
  });

  const onBack = () => {
    if (dismissTopAndroidBackLayer()) return;
    if (tracker.canGoBack) {
      void router.navigate(-1);
    } else if (router.state.location.pathname.startsWith("/app/")) {
      void router.navigate("/app", { replace: true });
    } else {
      void app.exitApp();
    }
  };

  let removeListener: Remover;
  try {
    removeListener = releaser(await app.addListener("backButton", onBack));
  } catch (error) {
    unsubscribe();
    throw error;
  }
  return () => {
    unsubscribe();
    removeListener();
  };
}

export async function installAndroidDeepLinks(router: AndroidRouter): Promise<Remover> {
  if (!isAndroidNative()) return noop;
  const app = mobileAppFacility();
  if (!app) return noop;

  let removed = false;
  let ready = false;
  const queued: string[] = [];

  const route = (url: unknown, replace: boolean) => {
    if (removed || typeof url !== "string") return;
    const target = androidDeepLinkTarget(url);
    if (target !== null) void router.navigate(target, { replace });
  };

  const registration = app.addListener("appUrlOpen", (event) => {
    const url = typeof event?.url === "string" ? event.url : null;
    if (url === null) return;
    if (ready) route(url, false);
    else queued.push(url);
  });
  const removeListener = releaser(registration);

  let launchUrl: string | null;
  try {
    await registration;
    const launch = await app.getLaunchUrl();
    launchUrl = typeof launch?.url === "string" ? launch.url : null;
  } catch (error) {
    removed = true;
    removeListener();
    throw error;
  }
  if (launchUrl !== null) route(launchUrl, true);

  ready = true;
  for (const url of queued.splice(0)) {
    if (url !== launchUrl) route(url, false);
  }

  return () => {
    removed = true;
    removeListener();
  };
}
