import { useCallback, useEffect, useRef, useState, type KeyboardEvent } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { GripVertical } from "lucide-react";
import { useCurrentUser } from "@/lib/currentUser";
import { navSectionOf, useMenuSections } from "@/lib/navigation/navigationLayout";
import {
  DEFAULT_NAVIGATION_PREFERENCES,
  NAV_SECTIONS,
  SECONDARY_NAV_IDS,
  isNavItemId,
  useNavigationPreferences,
  type NavItem,
  type NavItemId,
  type NavSectionId,
} from "@/lib/navigation/navigationPreferences";
import { formButtonClass, formSelectClass } from "@/components/form";
import { SettingsSwitch } from "../components/SettingsSwitch";
import { NavigationSourceStatus } from "./NavigationSourceStatus";
import { isNavItemLocked, isNavItemShown, listedNavItems, moveOnto, shiftInOrder, withVisibility } from "./navigationRows";
import { saveNavigation, useNavigationSaveStatus } from "./saveNavigation";

type Point = { clientX: number; clientY: number };

/** The navigation item under a point: the first element there that sits in a row. */
function navItemAt(point: Point): string | null {
  for (const element of document.elementsFromPoint(point.clientX, point.clientY)) {
    const row = element.closest("[data-navigation-id]");
    if (row) return row.getAttribute("data-navigation-id");
  }
  return null;
}

/** The navigation editor: order, visibility and this device's menu section of every item. */
export function NavigationSettings() {
  const queryClient = useQueryClient();
  const user = useCurrentUser();
  const order = useNavigationPreferences((state) => state.order);
  const hiddenIds = useNavigationPreferences((state) => state.hiddenIds);
  const source = useNavigationPreferences((state) => state.source);
  const loadedFromBackend = useNavigationPreferences((state) => state.loadedFromBackend);
  const loadedAt = useNavigationPreferences((state) => state.loadedAt);
  const sections = useMenuSections((state) => state.sections);
  const { saving, failed } = useNavigationSaveStatus();
  const [dragged, setDragged] = useState<NavItemId | null>(null);
  // The window's move handlers read the dragged id from here, not from a stale render.
  const draggedRef = useRef<NavItemId | null>(null);
  const stopDragRef = useRef<(() => void) | null>(null);

  const save = useCallback(
    (next: { order: readonly NavItemId[]; hiddenIds: readonly NavItemId[] }) =>
      void saveNavigation({ order: [...next.order], hiddenIds: [...next.hiddenIds] }, queryClient),
    [queryClient],
  );

  const moveDraggedOver = useCallback(
    (point: Point) => {
      const id = draggedRef.current;
      const target = navItemAt(point);
      if (!id || !isNavItemId(target) || target === id) return;
      const state = useNavigationPreferences.getState();
      const next = moveOnto(state.order, id, target);
      if (next) save({ order: next, hiddenIds: state.hiddenIds });
    },
    [save],
  );

  const startDrag = (id: NavItemId) => {
    stopDragRef.current?.();
    draggedRef.current = id;
    setDragged(id);
    const onPointer = (event: PointerEvent | MouseEvent) => moveDraggedOver(event);
    const onTouch = (event: TouchEvent) => {
      event.preventDefault();
      const touch = event.touches[0];
      if (touch) moveDraggedOver(touch);
    };
    const stop = () => {
      window.removeEventListener("pointermove", onPointer);
      window.removeEventListener("mousemove", onPointer);
      window.removeEventListener("touchmove", onTouch);
      for (const type of ["pointerup", "pointercancel", "mouseup", "touchend", "touchcancel"]) window.removeEventListener(type, stop);
      draggedRef.current = null;
      stopDragRef.current = null;
      setDragged(null);
    };
    window.addEventListener("pointermove", onPointer);
    window.addEventListener("mousemove", onPointer);
    window.addEventListener("touchmove", onTouch, { passive: false });
    for (const type of ["pointerup", "pointercancel", "mouseup", "touchend", "touchcancel"]) window.addEventListener(type, stop);
    stopDragRef.current = stop;
  };

  useEffect(() => () => stopDragRef.current?.(), []);

  const onHandleKey = (event: KeyboardEvent, id: NavItemId) => {
    if (event.key !== "ArrowUp" && event.key !== "ArrowDown") return;
    const state = useNavigationPreferences.getState();
    const next = shiftInOrder(state.order, id, event.key === "ArrowUp" ? -1 : 1);
    if (!next) return;
    event.preventDefault();
    save({ order: next, hiddenIds: state.hiddenIds });
  };

  const setVisible = (item: NavItem, visible: boolean) => {
    const state = useNavigationPreferences.getState();
    save({ order: state.order, hiddenIds: withVisibility(state.hiddenIds, item.id, visible) });
  };

  const resetToDefault = () => {
    useMenuSections.getState().reset();
    save(DEFAULT_NAVIGATION_PREFERENCES);
  };

  const items = listedNavItems(user.data, order);
  return (
    <div className="space-y-4">
      <p className="text-sm text-graphite">
        Choose a section for each item. Drag to arrange items within their section. Section choices are saved on this Mac.
      </p>
      <NavigationSourceStatus source={source} loadedFromBackend={loadedFromBackend} loadedAt={loadedAt} isSaving={saving} error={failed} />
      <ul className="divide-y divide-ink/10 rounded-lg border border-ink/10">
        {items.map((item) => {
          const locked = isNavItemLocked(user.data, item);
          const shown = isNavItemShown(user.data, item, hiddenIds);
          const Icon = item.icon;
          return (
            <li
              key={item.id}
              data-navigation-id={item.id}
              className={`flex items-center gap-3 px-3 py-2 ${shown ? "" : "opacity-55"} ${dragged === item.id ? "bg-pine/10" : ""}`}
            >
              <button
                type="button"
                aria-label={`Move ${item.name}`}
                draggable={false}
                className="grid h-9 w-9 shrink-0 cursor-grab touch-none place-items-center rounded-md text-graphite hover:bg-ink/5"
                onDragStart={(event) => event.preventDefault()}
                onPointerDown={(event) => {
                  event.preventDefault();
                  event.currentTarget.setPointerCapture?.(event.pointerId);
                  startDrag(item.id);
                }}
                onMouseDown={(event) => {
                  if (event.button === 0 && draggedRef.current !== item.id) startDrag(item.id);
                }}
                onTouchStart={(event) => {
                  event.preventDefault();
                  if (draggedRef.current !== item.id) startDrag(item.id);
                }}
                onKeyDown={(event) => onHandleKey(event, item.id)}
              >
                <GripVertical size={16} aria-hidden="true" />
              </button>
              <Icon size={18} aria-hidden="true" className="shrink-0 text-pine" />
              <div className="min-w-0 flex-1">
                <p className="font-medium text-ink">{item.name}</p>
                {SECONDARY_NAV_IDS.includes(item.id) ? (
                  <p className="text-xs text-graphite">Name / Icon Menu</p>
                ) : (
                  <select
                    aria-label={`${item.name} Section`}
                    className={`${formSelectClass} mt-1 max-w-56`}
                    value={navSectionOf(item.id, sections)}
                    onChange={(event) => useMenuSections.getState().setSection(item.id, event.target.value as NavSectionId)}
                  >
                    {NAV_SECTIONS.map((section) => (
                      <option key={section.id} value={section.id}>
                        {section.name}
                      </option>
                    ))}
                  </select>
                )}
              </div>
              <SettingsSwitch
                checked={shown}
                aria-label={`${item.name} visible`}
                disabled={locked}
                onClick={() => setVisible(item, !shown)}
              />
            </li>
          );
        })}
      </ul>
      <button type="button" className={formButtonClass} onClick={resetToDefault}>
        Reset to Default
      </button>
    </div>
  );
}
