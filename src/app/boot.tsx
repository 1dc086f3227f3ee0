/**
 * From the entry module's load to the first render. A stand-alone page (the
 * landing page) renders alone; otherwise the drop guard goes in, the native
 * session is imported before anything renders (so protected pages already
 * see a token taken over from the shell), and the application renders once
 * the providers' modules have arrived.
 */
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import type { QueryClient } from "@tanstack/react-query";
import type { DataRouter } from "react-router";
import { importNativeSession } from "../features/auth/nativeSession";
import { sendFirstLaunchEvent } from "@/lib/analytics";
import { installAndroidBackButton, installAndroidDeepLinks } from "../lib/mobile/androidShell";
import { AppRoot, MaintenanceNotice, preloadAppRootModules } from "./AppRoot";
import { installFileDropGuard } from "./fileDropGuard";
import { registerServiceWorker } from "./serviceWorkerRegistration";
import { markStartup } from "@/lib/startupMarks";
import { renderStandaloneRoute } from "./standaloneRoute";

function rootElement(): HTMLElement {
  const element = document.getElementById("root");
  if (!element) throw new Error("VELMORA cannot start: the page has no root element.");
  return element;
}

export async function bootApplication({ queryClient, router }: { queryClient: QueryClient; router: DataRouter }): Promise<void> {
  const standalone = renderStandaloneRoute(window.location.pathname);
  if (standalone) {
    createRoot(rootElement()).render(
      <StrictMode>
        <MaintenanceNotice />
        {standalone}
      </StrictMode>,
    );
    registerServiceWorker();
    return;
  }

  const providersLoaded = preloadAppRootModules();
  installFileDropGuard();
  void sendFirstLaunchEvent();
  await importNativeSession();
  try {
    await installAndroidDeepLinks(router);
  } catch (error) {
    // The application still renders; only opened links go unhandled.
    console.error("VELMORA deep-link set-up failed.", error);
  }
  void installAndroidBackButton(router).catch((error: unknown) => console.error("VELMORA back-button set-up failed.", error));
  // Rendered before the providers' modules arrive, the screen would show their
  // empty fallback and React would then hold the pages back for up to 300 ms.
  await providersLoaded;

  markStartup("render");
  createRoot(rootElement()).render(
    <StrictMode>
      <AppRoot queryClient={queryClient} router={router} />
    </StrictMode>,
  );
  registerServiceWorker();
}
