import { useCallback, useState, type KeyboardEvent, type PointerEvent as ReactPointerEvent } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { GripVertical } from "lucide-react";
import { useCurrentUser } from "@/lib/currentUser";
import { isPrimaryButtonPress, type DragPoint } from "@/lib/pointerDrag";
import { usePointerDrag } from "@/lib/usePointerDrag";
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
import { useResourceWrite } from "@/records/resourceWrite";
import { navigationWrites } from "./navigationWrites";
import { showNavigationChange } from "./saveNavigation";
import { SettingsSwitch } from "../components/SettingsSwitch";
import { NavigationSourceStatus } from "./NavigationSourceStatus";
import { isNavItemLocked, isNavItemShown, listedNavItems, moveOnto, shiftInOrder, withVisibility } from "./navigationRows";

/** Every move of a pressed handle counts: there is no threshold. */
const DRAG_THRESHOLD_PX = 0;

/** The navigation item under a point: the first element there that sits in a row. */
function navItemAt(point: DragPoint): string | null {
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
  // Busy while any save is on its way; failed when the newest one was refused.
  const navigationSave = useResourceWrite(navigationWrites.save);
  const { run: runSave } = navigationSave;
  const [dragged, setDragged] = useState<NavItemId | null>(null);
  const pointerDrag = usePointerDrag();

  const save = useCallback(
    (next: { order: readonly NavItemId[]; hiddenIds: readonly NavItemId[] }) =>
      void runSave(showNavigationChange({ order: [...next.order], hiddenIds: [...next.hiddenIds] }, queryClient)),
    [queryClient, runSave],
  );

  const moveDraggedOver = useCallback(
    (id: NavItemId, point: DragPoint) => {
      const target = navItemAt(point);
      if (!isNavItemId(target) || target === id) return;
      const state = useNavigationPreferences.getState();
      const next = moveOnto(state.order, id, target);
      if (next) save({ order: next, hiddenIds: state.hiddenIds });
    },
    [save],
  );

  // Each row crossed saves the order at once, so a drop or a cancel only stops following the pointer.
  const startDrag = (id: NavItemId, event: ReactPointerEvent<HTMLButtonElement>) => {
    if (!isPrimaryButtonPress(event)) return;
    event.preventDefault();
    // Captured here rather than by the drag: the rows move in the document as the order changes, which
    // takes the capture away, and that must not end the drag.
    event.currentTarget.setPointerCapture?.(event.pointerId);
    pointerDrag.start(event, {
      threshold: DRAG_THRESHOLD_PX,
      onMove: (point) => moveDraggedOver(id, point),
      onEnd: () => setDragged(null),
    });
    setDragged(id);
  };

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
      <NavigationSourceStatus
        source={source}
        loadedFromBackend={loadedFromBackend}
        loadedAt={loadedAt}
        isSaving={navigationSave.isPending}
        error={navigationSave.error !== null}
      />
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
                onPointerDown={(event) => startDrag(item.id, event)}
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
