import { beforeEach, describe, expect, it } from "vitest";
import {
  DEFAULT_NAVIGATION_PREFERENCES,
  NAVIGATION_CACHE_KEY,
  NAV_ITEMS,
  isCustomNavigation,
  normalizeNavigationPreferences,
  useNavigationPreferences,
  visibleNavItems,
} from "./navigationPreferences";
import { accountMenuNavItems, groupNavItemsBySection, navItemForPath, sidebarNavItems } from "./navigationRules";
import { MENU_SECTIONS_STORAGE_KEY, navSectionOf, useMenuSections } from "./navigationLayout";

const defaults = DEFAULT_NAVIGATION_PREFERENCES.order;

function resetStore() {
  useNavigationPreferences.getState().resetForAccount(null);
  useNavigationPreferences.setState({ loadedAt: null });
}

describe("normalizeNavigationPreferences", () => {
  it("keeps known ids once and appends the missing ones in default order", () => {
    const { order } = normalizeNavigationPreferences({ order: ["chat", "home", "chat", "nope", 7] });
    expect(order.slice(0, 2)).toEqual(["chat", "home"]);
    expect(order.slice(2)).toEqual(defaults.filter((id) => id !== "chat" && id !== "home"));
    expect(order).toHaveLength(21);
  });

  it("keeps only known, non-settings hidden ids once", () => {
    expect(normalizeNavigationPreferences({ hiddenIds: ["settings", "leads", "bogus", "leads", "timeline"] }).hiddenIds).toEqual([
      "leads",
      "timeline",
    ]);
  });

  it.each([null, "text", { order: "home", hiddenIds: {} }])("falls back to defaults for %o", (value) => {
    expect(normalizeNavigationPreferences(value)).toEqual({ order: defaults, hiddenIds: [] });
  });

  it("tells a custom arrangement from the default one", () => {
    expect(isCustomNavigation(normalizeNavigationPreferences({}))).toBe(false);
    expect(isCustomNavigation(normalizeNavigationPreferences({ hiddenIds: ["leads"] }))).toBe(true);
    expect(isCustomNavigation(normalizeNavigationPreferences({ order: ["chat"] }))).toBe(true);
  });

  it("lists hidden items only when they are always visible", () => {
    const ids = visibleNavItems(defaults, ["leads", "employees"]).map((item) => item.id);
    expect(ids).not.toContain("leads");
    expect(ids).toContain("employees");
  });

  it("names the 21 items as shown in menus", () => {
    const names = Object.fromEntries(NAV_ITEMS.map((item) => [item.id, item.name]));
    expect(NAV_ITEMS).toHaveLength(21);
    expect(names).toMatchObject({
      home: "Overview",
      timesheets: "Timesheet",
      feedback: "Improvements",
      "estimate-accuracy": "Labor Accuracy",
    });
  });
});

describe("navigation preference store", () => {
  beforeEach(() => {
    localStorage.clear();
    resetStore();
  });

  it("writes the cache only when service preferences are applied, and reports unchanged ones as is", () => {
    const store = useNavigationPreferences.getState();
    store.applyDraftPreferences({ order: ["leads"] });
    expect(localStorage.getItem(NAVIGATION_CACHE_KEY)).toBeNull();
    expect(useNavigationPreferences.getState()).toMatchObject({ source: "pending-save", loadedFromBackend: false });

    store.applyBackendPreferences({ order: ["chat"], hiddenIds: ["leads"] });
    const applied = useNavigationPreferences.getState();
    expect(applied).toMatchObject({ source: "backend", loadedFromBackend: true, hiddenIds: ["leads"] });
    expect(JSON.parse(localStorage.getItem(NAVIGATION_CACHE_KEY) ?? "null")).toEqual({
      order: applied.order,
      hiddenIds: ["leads"],
    });

    const loadedAt = applied.loadedAt;
    useNavigationPreferences.setState({ loadedAt: "earlier" });
    store.applyBackendPreferences({ order: ["chat"], hiddenIds: ["leads"] });
    expect(useNavigationPreferences.getState().loadedAt).toBe("earlier");
    expect(loadedAt).not.toBeNull();

    store.applyCachedPreferences({ order: ["home"] });
    expect(useNavigationPreferences.getState()).toMatchObject({ source: "cache", loadedFromBackend: false });
  });

  it("moves an item to the index its target had before the move", () => {
    const store = useNavigationPreferences.getState();
    store.moveItem("chat", "home");
    expect(useNavigationPreferences.getState().order.slice(0, 2)).toEqual(["chat", "home"]);
    store.moveItem("home", "leads");
    const order = useNavigationPreferences.getState().order;
    expect(order.indexOf("home")).toBe(defaults.indexOf("leads"));
  });

  it("marks a move with an unknown id as pending without changing the order", () => {
    useNavigationPreferences.getState().moveItem("nope", "home");
    expect(useNavigationPreferences.getState()).toMatchObject({ order: defaults, source: "pending-save" });
  });

  it("never hides settings and does not even touch the state for it", () => {
    const store = useNavigationPreferences.getState();
    store.setItemVisible("settings", false);
    expect(useNavigationPreferences.getState()).toMatchObject({ hiddenIds: [], source: "default", loadedAt: null });
    store.setItemVisible("leads", false);
    store.setItemVisible("leads", false);
    expect(useNavigationPreferences.getState().hiddenIds).toEqual(["leads"]);
    store.setItemVisible("leads", true);
    expect(useNavigationPreferences.getState()).toMatchObject({ hiddenIds: [], source: "pending-save" });
  });
});

describe("sidebar and account menu", () => {
  const noForms = { employee: false, allowed: false, assignmentCount: 0 };
  const ids = (items: { id: string }[]) => items.map((item) => item.id);

  it("keeps secondary items and settings out of the sidebar", () => {
    const admin = { role: "admin" };
    const items = ids(sidebarNavItems(admin, defaults, [], noForms));
    for (const id of ["timeline", "project-templates", "intelligence", "settings"]) expect(items).not.toContain(id);
    expect(items).toContain("home");
  });

  it("keeps an employee's everyday pages even when hidden, unlike an administrator's", () => {
    const hidden = ["projects", "chat"] as const;
    expect(ids(sidebarNavItems({ role: "member" }, defaults, [...hidden], noForms))).toEqual([
      "projects",
      "chat",
      "time-clock",
      "timesheets",
      "feedback",
    ]);
    const adminItems = ids(sidebarNavItems({ role: "admin" }, defaults, [...hidden], noForms));
    expect(adminItems).not.toContain("projects");
    expect(adminItems).not.toContain("chat");
  });

  it("shows Forms to an employee only with an assignment", () => {
    const employee = { role: "member", permissions: ["forms"] };
    const without = { employee: true, allowed: true, assignmentCount: 0 };
    expect(ids(sidebarNavItems(employee, defaults, [], without))).not.toContain("forms");
    expect(ids(sidebarNavItems(employee, defaults, [], { ...without, assignmentCount: 1 }))).toContain("forms");
  });

  it("shows nothing while the user is loading", () => {
    expect(sidebarNavItems(undefined, defaults, [], noForms)).toEqual([]);
  });

  it("groups by section with device overrides, dropping empty sections", () => {
    const items = sidebarNavItems({ role: "member" }, defaults, [], noForms);
    const groups = groupNavItemsBySection(items, { feedback: "daily", "time-clock": "top" });
    expect(groups.map((group) => [group.section.id, ids(group.items)])).toEqual([
      ["top", ["time-clock"]],
      ["daily", ["projects", "chat", "feedback"]],
      ["people", ["timesheets"]],
    ]);
  });

  it("lists allowed, unhidden secondary items in fixed rank, whatever the order", () => {
    const order = normalizeNavigationPreferences({ order: ["intelligence", "project-templates", "timeline"] }).order;
    expect(ids(accountMenuNavItems({ role: "admin" }, order, []))).toEqual(["timeline", "project-templates", "intelligence"]);
    expect(ids(accountMenuNavItems({ role: "admin" }, order, ["timeline"]))).toEqual(["project-templates", "intelligence"]);
    expect(ids(accountMenuNavItems({ role: "member", permissions: ["intelligence"] }, order, []))).toEqual(["intelligence"]);
  });

  it.each([
    ["/app", "Overview"],
    ["/app/timesheets", "Timesheet"],
    ["/app/projects", "Projects"],
    ["/app/project-templates", "Project Templates"],
    ["/app/announcements", undefined],
  ])("names the page at %s", (path, name) => {
    expect(navItemForPath(NAV_ITEMS, path)?.name).toBe(name);
  });
});

describe("menu sections", () => {
  it("drops unknown ids and sections when read, and falls back to the default section", async () => {
    localStorage.setItem(MENU_SECTIONS_STORAGE_KEY, JSON.stringify({ chat: "top", bogus: "top", leads: "nowhere" }));
    const { vi } = await import("vitest");
    vi.resetModules();
    const layout = await import("./navigationLayout");
    expect(layout.useMenuSections.getState().sections).toEqual({ chat: "top" });
    expect(navSectionOf("leads", {})).toBe("business");
    expect(navSectionOf("timeline", {})).toBe("bottom");
  });

  it("stores each choice at once and forgets them all on reset", () => {
    const sections = useMenuSections.getState();
    sections.setSection("timeline", "top");
    expect(JSON.parse(localStorage.getItem(MENU_SECTIONS_STORAGE_KEY) ?? "{}")).toMatchObject({ timeline: "top" });
    useMenuSections.getState().reset();
    expect(localStorage.getItem(MENU_SECTIONS_STORAGE_KEY)).toBeNull();
    expect(useMenuSections.getState().sections).toEqual({});
  });
});
