/**
 * The providers around the router, in the order the application relies on:
 * the query cache first; the maintenance notice in a boundary of its own; then
 * the update provider, the undo provider, the session synchronisation, the
 * session recovery and finally the routed pages.
 */
import { Suspense, type ReactElement } from "react";
import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import type { DataRouter } from "react-router";
import { RouterProvider } from "react-router/dom";
import { UndoProvider } from "../components/UndoProvider";
import { NativeSessionSync } from "../features/auth/NativeSessionSync";
import { lazyPage } from "./pageSuspense";

export const MaintenanceWarning = lazyPage(() => import("../features/maintenance/MaintenanceWarning"), "MaintenanceWarning");
const NativeUpdateProvider = lazyPage(() => import("../features/updater/NativeUpdateProvider"), "NativeUpdateProvider");
const SessionRecovery = lazyPage(() => import("../features/auth/SessionRecovery"), "SessionRecovery");

/**
 * Starts loading the providers' modules at once, side by side, while the boot
 * takes over the session: rendered, each would only be asked for once the one
 * around it had arrived. Settles once every one has arrived or failed.
 */
export function preloadAppRootModules(): Promise<void> {
  return Promise.allSettled(
    [MaintenanceWarning, NativeUpdateProvider, SessionRecovery].map((provider) => provider.preload()),
  ).then(() => undefined);
}

/** The maintenance notice in its own boundary, so it never waits for the rest. */
export function MaintenanceNotice(): ReactElement {
  return (
    <Suspense fallback={null}>
      <MaintenanceWarning />
    </Suspense>
  );
}

export function AppRoot({ queryClient, router }: { queryClient: QueryClient; router: DataRouter }): ReactElement {
  return (
    <QueryClientProvider client={queryClient}>
      <MaintenanceNotice />
      <Suspense fallback={null}>
        <NativeUpdateProvider>
          <UndoProvider>
            <NativeSessionSync queryClient={queryClient} />
            <SessionRecovery queryClient={queryClient} />
            {/* A route draws once its modules are in (see routes.tsx), so its page never
                suspends: drawn in one go rather than in slices between other tasks,
                it reaches the screen sooner. */}
            <RouterProvider router={router} useTransitions={false} />
          </UndoProvider>
        </NativeUpdateProvider>
      </Suspense>
    </QueryClientProvider>
  );
}
