/**
 * The folding state and the all-workspaces view mode, read from storage when
 * the page opens and written back on opening and on every change.
 */
import { useCallback, useEffect, useState } from "react";
import {
  ALL_VIEW_MODE_KEY,
  COLLAPSED_BUSINESSES_KEY,
  COLLAPSED_SECTIONS_KEY,
  readStoredPreferences,
  toggled,
  writeStorage,
  type AllViewMode,
} from "../lib/collapse";

export function useFoldingPreferences() {
  const [stored] = useState(readStoredPreferences);
  const [viewMode, setViewMode] = useState<AllViewMode>(stored.viewMode);
  const [collapsedBusinesses, setCollapsedBusinesses] = useState(stored.collapsedBusinesses);
  const [collapsedKeys, setCollapsedKeys] = useState(stored.collapsedKeys);

  useEffect(() => writeStorage(ALL_VIEW_MODE_KEY, viewMode), [viewMode]);
  useEffect(() => writeStorage(COLLAPSED_BUSINESSES_KEY, JSON.stringify([...collapsedBusinesses])), [collapsedBusinesses]);
  useEffect(() => writeStorage(COLLAPSED_SECTIONS_KEY, JSON.stringify([...collapsedKeys])), [collapsedKeys]);

  const toggleKey = useCallback((key: string) => setCollapsedKeys((keys) => toggled(keys, key)), []);
  const toggleBusiness = useCallback((id: number | null) => setCollapsedBusinesses((ids) => toggled(ids, id)), []);
  /** Unfolds the given keys (the daily-close workflow opens its section and group). */
  const unfoldKeys = useCallback(
    (keys: string[]) =>
      setCollapsedKeys((current) =>
        keys.some((key) => current.has(key)) ? new Set([...current].filter((key) => !keys.includes(key))) : current,
      ),
    [],
  );

  return { viewMode, setViewMode, collapsedBusinesses, toggleBusiness, collapsedKeys, toggleKey, unfoldKeys };
}
