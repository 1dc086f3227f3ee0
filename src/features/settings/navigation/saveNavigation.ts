// The one save road of the navigation editor. Every change is shown at once and saved
// at once; saves run one after another, so the service ends on the newest arrangement.
// Only the newest save's outcome touches the menu: a refused earlier save leaves a newer
// pending change alone, and a refused newest save rolls back to what the service last
// confirmed (not to a draft that was never stored) and fails. The editor shows a change
// itself and sends it as a write (navigationWrites.ts), which keeps the busy state and
// the failure.
import type { QueryClient } from "@tanstack/react-query";
import { errorText } from "@/lib/errorText";
import {
  NAVIGATION_PREFERENCES_QUERY_KEY,
  saveNavigationPreferences,
  type LoadedNavigationPreferences,
} from "@/lib/navigation/navigationLayout";
import {
  normalizeNavigationPreferences,
  useNavigationPreferences,
  type NavigationPreferences,
  type NavigationPreferencesState,
} from "@/lib/navigation/navigationPreferences";

type Snapshot = Pick<NavigationPreferencesState, "order" | "hiddenIds" | "source" | "loadedFromBackend" | "loadedAt">;

/** A newer change still on its way makes an earlier save's outcome moot, whichever it was. */
export type NavigationSaveOutcome = "saved" | "superseded";

let chain: Promise<unknown> = Promise.resolve();
let newest = 0;
let pending = 0;
let confirmed: Snapshot | null = null;

function snapshotOf(state: NavigationPreferencesState): Snapshot {
  const { order, hiddenIds, source, loadedFromBackend, loadedAt } = state;
  return { order: [...order], hiddenIds: [...hiddenIds], source, loadedFromBackend, loadedAt };
}

function restore(snapshot: Snapshot): void {
  const store = useNavigationPreferences.getState();
  const preferences = { order: snapshot.order, hiddenIds: snapshot.hiddenIds };
  if (snapshot.source === "backend" && snapshot.loadedFromBackend) store.applyBackendPreferences(preferences);
  else store.applyCachedPreferences(preferences);
}

/** A change the menu already shows, waiting for its save. */
export interface NavigationChange {
  preferences: NavigationPreferences;
  /** Counts the changes: only the newest one's outcome touches the menu. */
  generation: number;
  queryClient: QueryClient;
}

/** Shows a change in the menu at once; `sendNavigationChange` then stores it. */
export function showNavigationChange(preferences: NavigationPreferences, queryClient: QueryClient): NavigationChange {
  const normalized = normalizeNavigationPreferences(preferences);
  // A read still running would bring back the arrangement from before this change.
  void queryClient.cancelQueries({ queryKey: NAVIGATION_PREFERENCES_QUERY_KEY });
  const store = useNavigationPreferences.getState();
  if (pending === 0) confirmed = snapshotOf(store);
  pending += 1;
  store.applyDraftPreferences(normalized);
  return { preferences: normalized, generation: ++newest, queryClient };
}

/** Stores a shown change once the changes before it are answered; fails when it is the newest and refused. */
export function sendNavigationChange({ preferences, generation, queryClient }: NavigationChange): Promise<NavigationSaveOutcome> {
  const request = chain.then(() => saveNavigationPreferences(preferences));
  chain = request.catch(() => undefined);

  return request.then(
    (saved): NavigationSaveOutcome => {
      pending -= 1;
      confirmed = { ...saved, source: "backend", loadedFromBackend: true, loadedAt: new Date().toISOString() };
      if (generation !== newest) return "superseded";
      const applied = useNavigationPreferences.getState().applyBackendPreferences(saved);
      queryClient.setQueryData<LoadedNavigationPreferences>(NAVIGATION_PREFERENCES_QUERY_KEY, {
        preferences: applied,
        hasSavedPreferences: true,
      });
      console.info("VELMORA navigation preferences saved", {
        source: "backend",
        orderLength: applied.order.length,
        hiddenCount: applied.hiddenIds.length,
      });
      return "saved";
    },
    (error: unknown): NavigationSaveOutcome => {
      pending -= 1;
      // A newer change is still on its way: it carries the whole arrangement the user wants.
      if (generation !== newest) return "superseded";
      const previous = confirmed;
      if (previous) restore(previous);
      void queryClient.invalidateQueries({ queryKey: NAVIGATION_PREFERENCES_QUERY_KEY });
      console.warn("VELMORA navigation preferences save failed; restored previous settings", {
        source: previous?.source ?? "unknown",
        error: errorText(error, "Unknown error"),
      });
      throw error;
    },
  );
}
