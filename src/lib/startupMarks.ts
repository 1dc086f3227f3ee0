/**
 * Named moments of a page's opening ("velmora:…" in the browser's performance
 * timeline), for the start-up benchmarks to set beside the page's reads: the
 * entry ran, the application's module ran and first rendered, a token was
 * stored (signing in), the dashboard's route was chosen, its module ran and its
 * reads went out. Each is noted the first time only; nothing reads them but a
 * benchmark.
 */
export type StartupMark =
  "entry" | "application" | "render" | "signed-in" | "dashboard-route" | "dashboard-page" | "dashboard-reads";

const noted = new Set<StartupMark>();

export function markStartup(name: StartupMark): void {
  if (noted.has(name) || typeof performance === "undefined" || typeof performance.mark !== "function") return;
  noted.add(name);
  performance.mark(`velmora:${name}`);
}
