// Service calls for the navigation arrangement, this device's section choices,
// and (re-exported) the appearance helpers that the shell and the settings page share.
import { create } from "zustand";
import { apiRequest } from "../api";
import { takeEntryRead } from "../entryReads";
import {
  DEFAULT_NAV_SECTION_BY_ID,
  NAV_SECTIONS,
  isNavItemId,
  normalizeNavigationPreferences,
  type NavItemId,
  type NavSectionId,
  type NavigationPreferences,
} from "./navigationPreferences";

export {
  APPEARANCE_STORAGE_PREFIX,
  THEME_COLORS,
  applyTheme,
  normalizeAppearance,
  readStoredAppearance,
  storeAppearance,
  useAppearance,
  type Appearance,
} from "./appearance";

export const NAVIGATION_PREFERENCES_QUERY_KEY = ["navigation-preferences"] as const;

interface NavigationWire {
  order?: unknown;
  hidden_ids?: unknown;
}

export interface LoadedNavigationPreferences {
  preferences: NavigationPreferences;
  hasSavedPreferences: boolean;
  /** Save generation current when the read began; see `isNavigationReadSuperseded`. */
  saveGeneration?: number;
}

function fromWire(answer: NavigationWire | undefined): NavigationPreferences {
  return normalizeNavigationPreferences({ order: answer?.order, hiddenIds: answer?.hidden_ids });
}

// Saves are sent one after another, so the service always ends with the newest
// arrangement, and a read that began before a save is not allowed to undo it.
let saveGeneration = 0;
let savesInFlight = 0;
let saveChain: Promise<unknown> = Promise.resolve();
let newestSave: Promise<NavigationPreferences> | null = null;

/** The signed-in account's arrangement as the service stores it. */
export function navigationPreferencesQueryOptions() {
  return { queryKey: NAVIGATION_PREFERENCES_QUERY_KEY, queryFn: loadNavigationPreferences };
}

export async function loadNavigationPreferences(): Promise<LoadedNavigationPreferences> {
  const generation = saveGeneration;
  const answer = await (takeEntryRead<NavigationWire>("/settings/navigation") ??
    apiRequest<NavigationWire>("/settings/navigation"));
  const order = Array.isArray(answer?.order) ? answer.order : [];
  const hidden = Array.isArray(answer?.hidden_ids) ? answer.hidden_ids : [];
  return {
    preferences: fromWire(answer),
    hasSavedPreferences: order.length > 0 || hidden.length > 0,
    saveGeneration: generation,
  };
}

/** True when a save started (or is still running) after this read began. */
export function isNavigationReadSuperseded(loaded: LoadedNavigationPreferences): boolean {
  return savesInFlight > 0 || (loaded.saveGeneration !== undefined && loaded.saveGeneration !== saveGeneration);
}

export function saveNavigationPreferences(preferences: NavigationPreferences): Promise<NavigationPreferences> {
  const generation = ++saveGeneration;
  savesInFlight += 1;
  const normalized = normalizeNavigationPreferences(preferences);
  const request = saveChain
    .catch(() => undefined)
    .then(() =>
      apiRequest<NavigationWire>("/settings/navigation", {
        method: "PUT",
        body: JSON.stringify({ order: normalized.order, hidden_ids: normalized.hiddenIds }),
      }),
    )
    .then(fromWire);
  saveChain = request;
  newestSave = request;
  return request
    .finally(() => {
      savesInFlight -= 1;
    })
    .then(async (result) => {
      // A newer save was queued behind this one: its answer is what the service keeps,
      // so every caller applies that one instead of rolling the newer change back.
      if (generation === saveGeneration || !newestSave) return result;
      try {
        return await newestSave;
      } catch {
        return result;
      }
    });
}

export const MENU_SECTIONS_STORAGE_KEY = "velmora-qa-menu-sections-v1";

export type MenuSections = Partial<Record<NavItemId, NavSectionId>>;

const SECTION_IDS: ReadonlySet<string> = new Set(NAV_SECTIONS.map((section) => section.id));

function readMenuSections(): MenuSections {
  try {
    const text = localStorage.getItem(MENU_SECTIONS_STORAGE_KEY);
    if (text === null) return {};
    const parsed: unknown = JSON.parse(text);
    if (!parsed || typeof parsed !== "object" || Array.isArray(parsed)) return {};
    const sections: MenuSections = {};
    for (const [id, section] of Object.entries(parsed as Record<string, unknown>)) {
      if (isNavItemId(id) && typeof section === "string" && SECTION_IDS.has(section)) {
        sections[id] = section as NavSectionId;
      }
    }
    return sections;
  } catch {
    return {};
  }
}

export interface MenuSectionsState {
  sections: MenuSections;
  setSection: (id: NavItemId, section: NavSectionId) => void;
  reset: () => void;
}

/** Which sidebar section each item sits in on this device; the service never sees it. */
export const useMenuSections = create<MenuSectionsState>()((set, get) => ({
  sections: readMenuSections(),
  setSection: (id, section) => {
    const sections = { ...get().sections, [id]: section };
    try {
      localStorage.setItem(MENU_SECTIONS_STORAGE_KEY, JSON.stringify(sections));
    } catch {
      // Storage refused: the choice lasts for this page only.
    }
    set({ sections });
  },
  reset: () => {
    try {
      localStorage.removeItem(MENU_SECTIONS_STORAGE_KEY);
    } catch {
      // Nothing stored to remove.
    }
    set({ sections: {} });
  },
}));

export function navSectionOf(id: NavItemId, sections: MenuSections): NavSectionId {
  return sections[id] ?? DEFAULT_NAV_SECTION_BY_ID[id] ?? "bottom";
}
