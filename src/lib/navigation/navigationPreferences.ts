// The navigation registry and each user's arrangement of it (order and hidden items).
import { create } from "zustand";
import {
  Brain,
  CalendarDays,
  ChartColumn,
  ClipboardList,
  Clock,
  Contact,
  FileClock,
  Files,
  House,
  LayoutDashboard,
  ListChecks,
  MessageSquarePlus,
  Settings,
  Truck,
  Users,
  type LucideIcon,
} from "lucide-react";

export const NAV_ITEM_IDS = [
  "home",
  "command-center",
  "calendar",
  "leads",
  "time-clock",
  "timesheets",
  "employees",
  "finance",
  "forms",
  "chat",
  "projects",
  "documents",
  "equipment",
  "subcontractors",
  "contacts",
  "project-templates",
  "feedback",
  "estimate-accuracy",
  "timeline",
  "intelligence",
  "settings",
] as const;

export type NavItemId = (typeof NAV_ITEM_IDS)[number];

export interface NavItem {
  id: NavItemId;
  name: string;
  icon: LucideIcon;
  to: string;
  alwaysVisible?: boolean;
}

/** The gear of the settings item; the account menu shows it too. */
export const SettingsNavIcon = Settings;

/** Registry order; the window title is looked up in this order. */
export const NAV_ITEMS: readonly NavItem[] = [
  { id: "home", name: "Overview", icon: House, to: "/app" },
  { id: "command-center", name: "Command Center", icon: LayoutDashboard, to: "/app/command-center" },
  { id: "calendar", name: "Calendar", icon: CalendarDays, to: "/app/calendar" },
  { id: "leads", name: "Leads", icon: ListChecks, to: "/app/leads" },
  { id: "time-clock", name: "Time Clock", icon: Clock, to: "/app/time-clock", alwaysVisible: true },
  { id: "timesheets", name: "Timesheet", icon: FileClock, to: "/app/timesheets", alwaysVisible: true },
  { id: "employees", name: "Employees", icon: Users, to: "/app/employees", alwaysVisible: true },
  { id: "finance", name: "Finances", icon: Files, to: "/app/finance" },
  { id: "forms", name: "Forms", icon: ClipboardList, to: "/app/forms" },
  { id: "chat", name: "Chat", icon: MessageSquarePlus, to: "/app/chat" },
  { id: "projects", name: "Projects", icon: ClipboardList, to: "/app/projects" },
  { id: "documents", name: "Documents", icon: Files, to: "/app/documents" },
  { id: "equipment", name: "Equipment", icon: Truck, to: "/app/equipment" },
  { id: "subcontractors", name: "Subcontractors", icon: Users, to: "/app/subcontractors" },
  { id: "contacts", name: "Contacts", icon: Contact, to: "/app/contacts" },
  { id: "project-templates", name: "Project Templates", icon: Files, to: "/app/project-templates" },
  { id: "feedback", name: "Improvements", icon: MessageSquarePlus, to: "/app/feedback", alwaysVisible: true },
  { id: "estimate-accuracy", name: "Labor Accuracy", icon: ChartColumn, to: "/app/estimate-accuracy" },
  { id: "timeline", name: "Timeline", icon: FileClock, to: "/app/timeline" },
  { id: "intelligence", name: "Intelligence", icon: Brain, to: "/app/intelligence" },
  { id: "settings", name: "Settings", icon: SettingsNavIcon, to: "/app/settings", alwaysVisible: true },
];

export const NAV_ITEMS_BY_ID: Readonly<Record<NavItemId, NavItem>> = Object.fromEntries(
  NAV_ITEMS.map((item) => [item.id, item]),
) as Record<NavItemId, NavItem>;

export const SETTINGS_NAV_ID = "settings";

/** Shown in the account menu, never in the sidebar. */
export const SECONDARY_NAV_IDS: readonly NavItemId[] = ["project-templates", "timeline", "intelligence"];

export { ALWAYS_VISIBLE_NAV_IDS } from "../permissions";

export type NavSectionId = "top" | "daily" | "people" | "business" | "bottom";

export interface NavSection {
  id: NavSectionId;
  name: string;
  heading: boolean;
}

export const NAV_SECTIONS: readonly NavSection[] = [
  { id: "top", name: "Top", heading: false },
  { id: "daily", name: "Daily Work", heading: true },
  { id: "people", name: "People & Time", heading: true },
  { id: "business", name: "Business", heading: true },
  { id: "bottom", name: "Bottom", heading: false },
];

export const DEFAULT_NAV_SECTION_BY_ID: Readonly<Partial<Record<NavItemId, NavSectionId>>> = {
  home: "top",
  "command-center": "top",
  projects: "daily",
  calendar: "daily",
  forms: "daily",
  chat: "daily",
  documents: "daily",
  employees: "people",
  "time-clock": "people",
  timesheets: "people",
  subcontractors: "people",
  leads: "business",
  finance: "business",
  contacts: "business",
  equipment: "business",
  "estimate-accuracy": "business",
  feedback: "bottom",
};

const DEFAULT_ORDER: readonly NavItemId[] = [
  "home",
  "command-center",
  "calendar",
  "projects",
  "forms",
  "documents",
  "chat",
  "time-clock",
  "timesheets",
  "employees",
  "subcontractors",
  "contacts",
  "leads",
  "finance",
  "estimate-accuracy",
  "equipment",
  "feedback",
  "project-templates",
  "timeline",
  "intelligence",
  "settings",
];

export interface NavigationPreferences {
  order: NavItemId[];
  hiddenIds: NavItemId[];
}

export const DEFAULT_NAVIGATION_PREFERENCES: Readonly<NavigationPreferences> = Object.freeze({
  order: [...DEFAULT_ORDER],
  hiddenIds: [],
});

export const NAVIGATION_CACHE_KEY = "velmora-navigation-v1";

const NAV_ID_SET: ReadonlySet<string> = new Set(NAV_ITEM_IDS);

export function isNavItemId(id: unknown): id is NavItemId {
  return typeof id === "string" && NAV_ID_SET.has(id);
}

export function normalizeNavigationPreferences(value: unknown): NavigationPreferences {
  const source = value && typeof value === "object" ? (value as { order?: unknown; hiddenIds?: unknown }) : {};
  const order: NavItemId[] = [];
  for (const id of Array.isArray(source.order) ? source.order : []) {
    if (isNavItemId(id) && !order.includes(id)) order.push(id);
  }
  for (const id of DEFAULT_ORDER) if (!order.includes(id)) order.push(id);
  const hiddenIds: NavItemId[] = [];
  for (const id of Array.isArray(source.hiddenIds) ? source.hiddenIds : []) {
    if (isNavItemId(id) && id !== SETTINGS_NAV_ID && !hiddenIds.includes(id)) hiddenIds.push(id);
  }
  return { order, hiddenIds };
}

function sameList(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((value, index) => value === b[index]);
}

export function isCustomNavigation(preferences: NavigationPreferences): boolean {
  return !sameList(preferences.order, DEFAULT_ORDER) || preferences.hiddenIds.length > 0;
}

export function visibleNavItems(order: readonly NavItemId[], hiddenIds: readonly NavItemId[]): NavItem[] {
  return order
    .map((id) => NAV_ITEMS_BY_ID[id])
    .filter((item): item is NavItem => Boolean(item) && (item.alwaysVisible === true || !hiddenIds.includes(item.id)));
}

export type NavigationSource = "default" | "cache" | "backend" | "pending-save";

export interface NavigationPreferencesState extends NavigationPreferences {
  source: NavigationSource;
  loadedFromBackend: boolean;
  loadedAt: string | null;
  /**
   * E-mail of the account whose arrangement the store holds; null while it holds the
   * defaults or this device's cache as read at start. Lets the shell drop an arrangement
   * that another account left in memory instead of carrying it into this account.
   */
  owner: string | null;
  applyBackendPreferences: (preferences: unknown) => NavigationPreferences;
  applyCachedPreferences: (preferences: unknown) => NavigationPreferences;
  applyDraftPreferences: (preferences: unknown) => NavigationPreferences;
  setOrder: (order: unknown) => void;
  moveItem: (movedId: string, targetId: string) => void;
  setItemVisible: (id: string, visible: boolean) => void;
  resetNavigation: () => void;
  /** Forgets the arrangement of a previous account: defaults, nothing from the service yet. */
  resetForAccount: (owner: string | null) => void;
  setOwner: (owner: string | null) => void;
}

function readCachedPreferences(): { preferences: NavigationPreferences; source: NavigationSource } {
  try {
    const text = typeof localStorage === "undefined" ? null : localStorage.getItem(NAVIGATION_CACHE_KEY);
    if (text !== null) return { preferences: normalizeNavigationPreferences(JSON.parse(text)), source: "cache" };
  } catch {
    // A damaged cache never breaks the menu.
  }
  return { preferences: normalizeNavigationPreferences(DEFAULT_NAVIGATION_PREFERENCES), source: "default" };
}

function writeCachedPreferences(preferences: NavigationPreferences): void {
  try {
    localStorage.setItem(NAVIGATION_CACHE_KEY, JSON.stringify(preferences));
  } catch {
    // Storage refused: the service still holds the arrangement.
  }
}

const now = () => new Date().toISOString();

function initialState() {
  const { preferences, source } = readCachedPreferences();
  return { ...preferences, source, loadedFromBackend: false, loadedAt: null, owner: null };
}

export const useNavigationPreferences = create<NavigationPreferencesState>()((set, get) => ({
  ...initialState(),
  applyBackendPreferences: (value) => {
    const preferences = normalizeNavigationPreferences(value);
    writeCachedPreferences(preferences);
    const state = get();
    const unchanged =
      state.source === "backend" &&
      state.loadedFromBackend &&
      sameList(state.order, preferences.order) &&
      sameList(state.hiddenIds, preferences.hiddenIds);
    if (!unchanged) set({ ...preferences, source: "backend", loadedFromBackend: true, loadedAt: now() });
    return preferences;
  },
  applyCachedPreferences: (value) => {
    const preferences = normalizeNavigationPreferences(value);
    set({ ...preferences, source: "cache", loadedFromBackend: false, loadedAt: now() });
    return preferences;
  },
  applyDraftPreferences: (value) => {
    const preferences = normalizeNavigationPreferences(value);
    set({ ...preferences, source: "pending-save", loadedAt: now() });
    return preferences;
  },
  setOrder: (order) => {
    const { hiddenIds } = get();
    set({ ...normalizeNavigationPreferences({ order, hiddenIds }), source: "pending-save", loadedAt: now() });
  },
  moveItem: (movedId, targetId) => {
    const { order } = get();
    const from = order.indexOf(movedId as NavItemId);
    const to = order.indexOf(targetId as NavItemId);
    let next = order;
    if (from >= 0 && to >= 0 && movedId !== targetId) {
      next = order.filter((id) => id !== movedId);
      next.splice(to, 0, movedId as NavItemId);
    }
    set({ order: [...next], source: "pending-save", loadedAt: now() });
  },
  setItemVisible: (id, visible) => {
    if (id === SETTINGS_NAV_ID) return;
    const { order, hiddenIds } = get();
    const nextHidden = visible ? hiddenIds.filter((hidden) => hidden !== id) : [...hiddenIds, id];
    set({ ...normalizeNavigationPreferences({ order, hiddenIds: nextHidden }), source: "pending-save", loadedAt: now() });
  },
  resetNavigation: () => {
    set({ ...normalizeNavigationPreferences(DEFAULT_NAVIGATION_PREFERENCES), source: "pending-save", loadedAt: now() });
  },
  resetForAccount: (owner) => {
    set({
      ...normalizeNavigationPreferences(DEFAULT_NAVIGATION_PREFERENCES),
      source: "default",
      loadedFromBackend: false,
      loadedAt: now(),
      owner,
    });
  },
  setOwner: (owner) => set({ owner }),
}));
