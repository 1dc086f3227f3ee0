/**
 * The providers around the router, in the order the application relies on:
 * the query cache first; the maintenance notice in a boundary of its own; then
 * the update provider, the undo provider, the session synchronisation, the
 * session recovery and finally the routed pages.
 */
import { Suspense, lazy, type ReactElement } from "react";
import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import type { DataRouter } from "react-router";
import { RouterProvider } from "react-router/dom";
import { UndoProvider } from "../components/UndoProvider";
import { NativeSessionSync } from "../features/auth/NativeSessionSync";

export const MaintenanceWarning = lazy(() =>
  import("../features/maintenance/MaintenanceWarning").then((module) => ({ default: module.MaintenanceWarning })),
);
const NativeUpdateProvider = lazy(() =>
  import("../features/updater/NativeUpdateProvider").then((module) => ({ default: module.NativeUpdateProvider })),
);
const SessionRecovery = lazy(() =>
  import("../features/auth/SessionRecovery").then((module) => ({ default: module.SessionRecovery })),
);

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
            <RouterProvider router={router} />
          </UndoProvider>
        </NativeUpdateProvider>
      </Suspense>
    </QueryClientProvider>
  );
}
