/**
 * Paths that a page load serves without the application around them: the
 * public landing page (or, inside the mobile shell, the companion notice).
 */
import { Suspense, lazy, type ReactElement } from "react";
import { isMobileShellRuntime } from "../lib/runtime";
import { MobileCompanionNotice } from "./MobileCompanionNotice";

const StartPage = lazy(() => import("../features/start/StartPage").then((module) => ({ default: module.StartPage })));

function normalizePath(path: string): string {
  return path.length > 1 ? path.replace(/\/+$/, "") || "/" : path;
}

export function renderStandaloneRoute(path: string): ReactElement | null {
  if (normalizePath(path) !== "/start") return null;
  if (isMobileShellRuntime()) return <MobileCompanionNotice />;
  return (
    <Suspense
      fallback={
        <main className="grid min-h-screen place-items-center bg-auth-panel text-sm font-semibold text-white">
          Loading VELMORA…
        </main>
      }
    >
      <StartPage />
    </Suspense>
  );
}
