/**
 * In a browser: registers /sw.js, hands a waiting worker the go-ahead and
 * reloads once when a new worker takes over a page that already had one.
 * Inside the desktop and mobile shells no worker may run: every registration
 * is removed and the page worker's old caches are deleted.
 */
import { isDesktopShellRuntime, isMobileShellRuntime } from "../lib/runtime";

export const PAGE_WORKER_URL = "/sw.js";
export const SHELL_CACHE_PREFIX = "project-velmora-shell-";
const SKIP_WAITING_MESSAGE = { type: "SKIP_WAITING" } as const;

export interface RegisterServiceWorkerOptions {
  isDevelopment?: boolean;
  reloadPage?: () => void;
}

async function unregisterAllWorkers(container: ServiceWorkerContainer): Promise<void> {
  try {
    const registrations = await container.getRegistrations();
    await Promise.all(registrations.map((registration) => registration.unregister()));
  } catch (error) {
    console.warn("VELMORA native service worker cleanup failed.", error);
  }
}

async function deleteShellCaches(): Promise<void> {
  if (typeof caches === "undefined") return;
  try {
    const names = await caches.keys();
    await Promise.all(names.filter((name) => name.startsWith(SHELL_CACHE_PREFIX)).map((name) => caches.delete(name)));
  } catch (error) {
    console.warn("VELMORA native cache cleanup failed.", error);
  }
}

/** Removes every service worker and the shell caches; never rejects. */
export async function cleanUpNativeServiceWorkers(container: ServiceWorkerContainer): Promise<void> {
  await unregisterAllWorkers(container);
  await deleteShellCaches();
}

function watchForUpdates(registration: ServiceWorkerRegistration, container: ServiceWorkerContainer): void {
  registration.addEventListener("updatefound", () => {
    const installing = registration.installing;
    if (!installing) return;
    installing.addEventListener("statechange", () => {
      if (installing.state === "installed" && container.controller) installing.postMessage(SKIP_WAITING_MESSAGE);
    });
  });
  if (registration.waiting && container.controller) registration.waiting.postMessage(SKIP_WAITING_MESSAGE);
}

export function registerServiceWorker({
  isDevelopment = false,
  reloadPage = () => window.location.reload(),
}: RegisterServiceWorkerOptions = {}): void {
  if (typeof navigator === "undefined" || !("serviceWorker" in navigator) || isDevelopment) return;
  const container = navigator.serviceWorker;

  if (isDesktopShellRuntime() || isMobileShellRuntime()) {
    void cleanUpNativeServiceWorkers(container);
    return;
  }

  const controlledAtLoad = Boolean(container.controller);
  let reloaded = false;
  container.addEventListener("controllerchange", () => {
    // A first visit has no controller; its first worker taking over needs no reload.
    if (!controlledAtLoad || reloaded) return;
    reloaded = true;
    reloadPage();
  });

  const register = () => {
    container.register(PAGE_WORKER_URL).then(
      (registration) => watchForUpdates(registration, container),
      (error: unknown) => console.warn("VELMORA service worker registration failed.", error),
    );
  };
  // The boot may finish after the page has loaded (it waits for the native import).
  if (document.readyState === "complete") register();
  else window.addEventListener("load", register, { once: true });
}
