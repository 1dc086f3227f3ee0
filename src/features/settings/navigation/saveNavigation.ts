// The one save road of the navigation editor. Every change is shown at once and saved
// at once; saves run one after another, so the service ends on the newest arrangement.
// Only the newest save's outcome touches the menu: a refused earlier save leaves a newer
// pending change alone, and a refused newest save rolls back to what the service last
// confirmed (not to a draft that was never stored).
import type { QueryClient } from "@tanstack/react-query";
import { create } from "zustand";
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

export type NavigationSaveOutcome = "saved" | "failed" | "superseded";

interface NavigationSaveStatus {
  saving: boolean;
  /** The newest save was refused; cleared when the next save starts. */
  failed: boolean;
}

export const useNavigationSaveStatus = create<NavigationSaveStatus>()(() => ({ saving: false, failed: false }));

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

function messageOf(error: unknown): string {
  return error instanceof Error && error.message ? error.message : "Unknown error";
}

export function saveNavigation(preferences: NavigationPreferences, queryClient: QueryClient): Promise<NavigationSaveOutcome> {
  const normalized = normalizeNavigationPreferences(preferences);
  // A read still running would bring back the arrangement from before this change.
  void queryClient.cancelQueries({ queryKey: NAVIGATION_PREFERENCES_QUERY_KEY });
  const store = useNavigationPreferences.getState();
  if (pending === 0) confirmed = snapshotOf(store);
  pending += 1;
  const generation = ++newest;
  store.applyDraftPreferences(normalized);
  useNavigationSaveStatus.setState({ saving: true, failed: false });

  const request = chain.then(() => saveNavigationPreferences(normalized));
  chain = request.catch(() => undefined);
  const settle = () => {
    pending -= 1;
    if (pending === 0) useNavigationSaveStatus.setState({ saving: false });
  };

  return request.then(
    (saved): NavigationSaveOutcome => {
      settle();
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
      settle();
      // A newer change is still on its way: it carries the whole arrangement the user wants.
      if (generation !== newest) return "superseded";
      const previous = confirmed;
      if (previous) restore(previous);
      useNavigationSaveStatus.setState({ failed: true });
      void queryClient.invalidateQueries({ queryKey: NAVIGATION_PREFERENCES_QUERY_KEY });
      console.warn("VELMORA navigation preferences save failed; restored previous settings", {
        source: previous?.source ?? "unknown",
        error: messageOf(error),
      });
      return "failed";
    },
  );
}
