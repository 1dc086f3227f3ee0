// Keeps the navigation store in step with the service while the shell is shown, and
// carries an arrangement made on this device before the service stored one over to it once.
import { useEffect, useRef } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { errorText } from "@/lib/errorText";
import { refetchUnlessFresh } from "../freshOnMount";
import { useAuthStore } from "../tokenStore";
import {
  NAVIGATION_PREFERENCES_QUERY_KEY,
  isNavigationReadSuperseded,
  navigationPreferencesQueryOptions,
  saveNavigationPreferences,
  type LoadedNavigationPreferences,
} from "./navigationLayout";
import {
  isCustomNavigation,
  useNavigationPreferences,
  type NavItemId,
  type NavigationPreferences,
} from "./navigationPreferences";

// Page-wide memory of the one-time migration.
const migration = { inFlight: false, attemptedFingerprint: null as string | null };

function fingerprintOf(preferences: NavigationPreferences): string {
  return JSON.stringify({ order: preferences.order, hiddenIds: preferences.hiddenIds });
}

/**
 * Loads the signed-in user's arrangement. `email` is the current user's; until it is known
 * answers wait, so that an arrangement can be tied to the account it belongs to.
 * Returns whether the shell should still show its loader.
 */
export function useNavigationSync(email: string | null | undefined): { loading: boolean } {
  const token = useAuthStore((state) => state.token);
  const queryClient = useQueryClient();
  const owner = useNavigationPreferences((state) => state.owner);
  const loadedFromBackend = useNavigationPreferences((state) => state.loadedFromBackend);
  const query = useQuery({
    ...navigationPreferencesQueryOptions(),
    enabled: Boolean(token),
    staleTime: 0,
    // An answer asked for a moment ago, ahead of the shell (the dashboard's start), is taken as it is.
    refetchOnMount: refetchUnlessFresh,
    refetchOnReconnect: true,
    refetchOnWindowFocus: true,
  });
  const handledAt = useRef(0);
  const accountKey = email ? email.trim().toLowerCase() : null;

  // An arrangement left in memory by another account is never this account's to keep or send.
  useEffect(() => {
    if (!accountKey) return;
    const store = useNavigationPreferences.getState();
    if (store.owner === null) {
      store.setOwner(accountKey);
    } else if (store.owner !== accountKey) {
      migration.attemptedFingerprint = null;
      handledAt.current = 0;
      store.resetForAccount(accountKey);
    }
  }, [accountKey]);

  useEffect(() => {
    const loaded = query.data as LoadedNavigationPreferences | undefined;
    if (!loaded || !accountKey || query.dataUpdatedAt === handledAt.current) return;
    const store = useNavigationPreferences.getState();
    if (store.owner !== accountKey) return;
    handledAt.current = query.dataUpdatedAt;
    // A read that began before a save must not undo it; the save's answer is applied by its caller.
    if (isNavigationReadSuperseded(loaded)) return;

    const current: NavigationPreferences = { order: store.order, hiddenIds: store.hiddenIds };
    if (!loaded.hasSavedPreferences && isCustomNavigation(current)) {
      const fingerprint = fingerprintOf(current);
      if (migration.inFlight || migration.attemptedFingerprint === fingerprint) return;
      migration.attemptedFingerprint = fingerprint;
      migration.inFlight = true;
      console.info("VELMORA navigation preferences migrating local cache to backend", {
        source: store.source,
        order: current.order,
        hiddenIds: current.hiddenIds,
      });
      saveNavigationPreferences(current)
        .then((saved) => {
          const latest = useNavigationPreferences.getState();
          if (latest.owner !== accountKey) return;
          const applied = latest.applyBackendPreferences(saved);
          queryClient.setQueryData<LoadedNavigationPreferences>(NAVIGATION_PREFERENCES_QUERY_KEY, {
            preferences: applied,
            hasSavedPreferences: true,
          });
          console.info("VELMORA navigation preferences migrated from local cache", {
            source: "backend",
            order: applied.order,
            hiddenIds: applied.hiddenIds,
          });
        })
        .catch((error: unknown) => {
          console.warn("VELMORA navigation preferences migration failed; using local cache fallback", {
            source: useNavigationPreferences.getState().source,
            error: errorText(error, "Unknown error"),
          });
        })
        .finally(() => {
          migration.inFlight = false;
        });
      return;
    }

    migration.attemptedFingerprint = null;
    const applied = store.applyBackendPreferences(loaded.preferences);
    console.info("VELMORA navigation preferences loaded", {
      source: "backend",
      order: applied.order,
      hiddenIds: applied.hiddenIds,
    });
  }, [query.data, query.dataUpdatedAt, accountKey, queryClient]);

  useEffect(() => {
    if (!query.isError) return;
    console.warn("VELMORA navigation preferences using local cache fallback", {
      source: useNavigationPreferences.getState().source,
      error: errorText(query.error, "Unknown error"),
    });
  }, [query.isError, query.error, query.errorUpdatedAt]);

  const otherAccount = Boolean(accountKey && owner && owner !== accountKey);
  const loading = Boolean(token) && ((query.isPending && query.isFetching && !loadedFromBackend) || otherAccount);
  return { loading };
}

/**
 * The hidden items the shell will show once it has applied `loaded` for the
 * account `accountKey` (lower-case e-mail), as the effect above does; null when
 * that is not known yet: a save is under way, or this device's own arrangement
 * is to be carried over to the service first.
 */
export function hiddenIdsOnceApplied(loaded: LoadedNavigationPreferences, accountKey: string): readonly NavItemId[] | null {
  if (isNavigationReadSuperseded(loaded)) return null;
  if (loaded.hasSavedPreferences) return loaded.preferences.hiddenIds;
  const store = useNavigationPreferences.getState();
  const keptHere = store.owner === null || store.owner === accountKey;
  if (keptHere && isCustomNavigation(store)) return null;
  return loaded.preferences.hiddenIds;
}

/** Forgets the migration memory (used when the page is reset between tests). */
export function resetNavigationMigrationMemory(): void {
  migration.inFlight = false;
  migration.attemptedFingerprint = null;
}
