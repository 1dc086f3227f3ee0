// Recovery from a page module that can no longer be loaded, typically because the
// application was updated while this page was open and the old modules are gone.
import { useEffect, useState } from "react";
import { useRouteError } from "react-router";
import { RefreshCw } from "lucide-react";

export const STALE_CHUNK_RELOAD_KEY = "velmora:stale-chunk-recovery-attempted";

const STALE_CHUNK_PATTERNS: readonly RegExp[] = [
  /failed to fetch dynamically imported module/i,
  /importing a module script failed/i,
  /loading (?:css )?chunk \S+ failed/i,
  /unable to preload css/i,
];

export function isStaleChunkError(error: unknown): boolean {
  if (!(error instanceof Error)) return false;
  if (error.name === "ChunkLoadError") return true;
  const text = `${error.name}: ${error.message}`;
  return STALE_CHUNK_PATTERNS.some((pattern) => pattern.test(text));
}

function reloadPage(): void {
  window.location.reload();
}

/** Reloads at most once per tab: the flag stays in session storage for the tab's life. */
export function attemptStaleChunkReload(reload: () => void = reloadPage): boolean {
  try {
    if (window.sessionStorage.getItem(STALE_CHUNK_RELOAD_KEY) === "1") return false;
    window.sessionStorage.setItem(STALE_CHUNK_RELOAD_KEY, "1");
  } catch {
    return false;
  }
  reload();
  return true;
}

export function StaleChunkRecoveryScreen({ reload = reloadPage }: { reload?: () => void }) {
  const error = useRouteError();
  const [reloading, setReloading] = useState(true);
  const stale = isStaleChunkError(error);

  useEffect(() => {
    if (stale) setReloading(attemptStaleChunkReload(reload));
  }, [stale, reload]);

  // Anything else is not ours to handle.
  if (!stale) throw error;

  return (
    <main className="grid min-h-screen place-items-center bg-linen px-6 py-12 text-ink">
      <div className="w-full max-w-md rounded-xl bg-white p-8 text-center shadow-shell ring-1 ring-ink/5">
        <img src="/icon-192.png" alt="VELMORA logo" width={56} height={56} className="mx-auto h-14 w-14 rounded-xl" />
        <p className="mt-4 text-xs font-semibold uppercase tracking-wide text-graphite">VELMORA</p>
        <h1 className="mt-2 text-2xl font-semibold">Let’s reconnect your workspace.</h1>
        <p className="mt-3 text-sm text-graphite">
          VELMORA was updated while this page was open. Reload to continue with the latest secure version.
        </p>
        <button
          type="button"
          onClick={() => reload()}
          className="mt-6 inline-flex min-h-11 items-center justify-center gap-2 rounded-lg bg-pine px-5 py-2 text-sm font-semibold text-white"
        >
          <RefreshCw aria-hidden="true" className={reloading ? "h-4 w-4 animate-spin" : "h-4 w-4"} />
          {reloading ? "Reloading VELMORA…" : "Reload VELMORA"}
        </button>
      </div>
    </main>
  );
}
