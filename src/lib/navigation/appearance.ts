// Light or dark appearance: kept per user on the service and on this device.
import { useCallback, useLayoutEffect } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { apiRequest } from "../api";
import { useAuthStore } from "../tokenStore";

export type Appearance = "light" | "dark";

export const APPEARANCE_STORAGE_PREFIX = "velmora-appearance-v1:";

export const THEME_COLORS: Readonly<Record<Appearance, string>> = { light: "#f7f4ef", dark: "#12171c" };

export function normalizeAppearance(value: unknown): Appearance {
  return value === "light" ? "light" : "dark";
}

export function applyTheme(value: unknown): void {
  const appearance = normalizeAppearance(value);
  const root = document.documentElement;
  root.setAttribute("data-theme", appearance);
  root.style.colorScheme = appearance;
  document.querySelector('meta[name="theme-color"]')?.setAttribute("content", THEME_COLORS[appearance]);
}

function appearanceKey(email: string): string {
  return APPEARANCE_STORAGE_PREFIX + encodeURIComponent(email.trim().toLowerCase());
}

export function readStoredAppearance(email: string | null | undefined): Appearance {
  if (!email) return "dark";
  try {
    return normalizeAppearance(localStorage.getItem(appearanceKey(email)));
  } catch {
    return "dark";
  }
}

export function storeAppearance(email: string, appearance: Appearance): void {
  try {
    localStorage.setItem(appearanceKey(email), appearance);
  } catch {
    // The service still holds the choice.
  }
}

// Saves go to the service one after another, in the order the user chose, so the service ends
// on the last choice; only the newest save's answer (or failure) touches the page.
let saveChain: Promise<unknown> = Promise.resolve();
let saveGeneration = 0;
let savesInFlight = 0;

function putAppearance(appearance: Appearance): Promise<Appearance> {
  savesInFlight += 1;
  const request = saveChain
    .catch(() => undefined)
    .then(() =>
      apiRequest<{ appearance?: unknown }>("/settings/appearance", { method: "PUT", body: JSON.stringify({ appearance }) }),
    )
    .then((answer) => normalizeAppearance(answer?.appearance))
    .finally(() => {
      savesInFlight -= 1;
    });
  saveChain = request;
  return request;
}

async function fetchAppearance(signal: AbortSignal): Promise<Appearance> {
  const answer = await apiRequest<{ appearance?: unknown }>("/settings/appearance", { signal });
  return normalizeAppearance(answer?.appearance);
}

export function useAppearance(email: string | null | undefined) {
  const token = useAuthStore((state) => state.token);
  const queryClient = useQueryClient();
  const queryKey = ["appearance", email || ""] as const;
  const query = useQuery({
    queryKey,
    queryFn: async ({ signal }) => {
      const generation = saveGeneration;
      const read = await fetchAppearance(signal);
      // A save that started meanwhile holds a newer choice than this read.
      if (savesInFlight > 0 || generation !== saveGeneration) return queryClient.getQueryData<Appearance>(queryKey) ?? read;
      return read;
    },
    enabled: Boolean(email) && Boolean(token),
    // Start from this device's copy (so the theme is right before the service answers),
    // counted as stale so the service is asked at once.
    initialData: () => readStoredAppearance(email),
    initialDataUpdatedAt: 0,
    staleTime: 0,
    refetchOnWindowFocus: true,
    refetchOnReconnect: true,
  });
  const appearance = normalizeAppearance(query.data);

  useLayoutEffect(() => {
    applyTheme(appearance);
    if (email) storeAppearance(email, appearance);
  }, [email, appearance]);

  const save = useCallback(
    async (next: Appearance) => {
      const key = ["appearance", email || ""];
      const generation = ++saveGeneration;
      const isNewest = () => generation === saveGeneration;
      await queryClient.cancelQueries({ queryKey: key });
      const previous = queryClient.getQueryData<Appearance>(key);
      queryClient.setQueryData(key, normalizeAppearance(next));
      try {
        const saved = await putAppearance(normalizeAppearance(next));
        if (isNewest()) queryClient.setQueryData(key, saved);
        return saved;
      } catch (error) {
        if (isNewest()) queryClient.setQueryData(key, previous ?? "dark");
        throw error;
      }
    },
    [email, queryClient],
  );

  return { appearance, query, save };
}
