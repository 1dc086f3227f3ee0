// A user's dashboard layout (widget order and the widgets switched off) and how
// a saved one is read: layouts saved before widgets were merged hold old ids.
import { DASHBOARD_WIDGET_IDS, isDashboardWidgetId, type DashboardWidgetId } from "./dashboardWidgets";

export interface DashboardLayout {
  /** Every widget id once, in display order. */
  order: DashboardWidgetId[];
  /** The widgets the user switched off, each once. */
  hiddenIds: DashboardWidgetId[];
}

/** The layout as the service sends and takes it. */
export interface DashboardLayoutWire {
  order?: unknown;
  hidden_ids?: unknown;
}

export function defaultDashboardLayout(): DashboardLayout {
  return { order: [...DASHBOARD_WIDGET_IDS], hiddenIds: [] };
}

const LEGACY_PROJECTS_ID = "today-projects";
const MERGED_INTO: Readonly<Record<string, DashboardWidgetId>> = {
  [LEGACY_PROJECTS_ID]: "project-summary",
  "equipment-today": "equipment-summary",
  "equipment-maintenance": "equipment-summary",
};

function pushOnce(list: DashboardWidgetId[], id: unknown): void {
  if (isDashboardWidgetId(id) && !list.includes(id)) list.push(id);
}

const listOf = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);

/**
 * Reads a layout answer. `fallbackHiddenIds` stand in when the answer has no
 * `hidden_ids` key at all (a null value counts as an empty list).
 */
export function normalizeDashboardLayout(answer: unknown, fallbackHiddenIds: readonly string[] = []): DashboardLayout {
  const wire: DashboardLayoutWire = answer && typeof answer === "object" ? (answer as DashboardLayoutWire) : {};
  const savedOrder = listOf(wire.order);
  const order: DashboardWidgetId[] = [];
  for (const id of savedOrder) pushOnce(order, typeof id === "string" ? (MERGED_INTO[id] ?? id) : id);
  for (const id of DASHBOARD_WIDGET_IDS) pushOnce(order, id);

  const hiddenSource = "hidden_ids" in wire ? listOf(wire.hidden_ids) : [...fallbackHiddenIds];
  // The merged projects widget stays hidden only when both of its predecessors were.
  const legacyOrder = savedOrder.includes(LEGACY_PROJECTS_ID);
  const projectsHiddenBefore = hiddenSource.includes(LEGACY_PROJECTS_ID);
  const hiddenIds: DashboardWidgetId[] = [];
  for (const id of hiddenSource) {
    if (id === LEGACY_PROJECTS_ID) continue;
    if (legacyOrder && id === "project-summary" && !projectsHiddenBefore) continue;
    pushOnce(hiddenIds, typeof id === "string" ? (MERGED_INTO[id] ?? id) : id);
  }
  return { order, hiddenIds };
}

export function toWire(layout: DashboardLayout): { order: DashboardWidgetId[]; hidden_ids: DashboardWidgetId[] } {
  return { order: [...layout.order], hidden_ids: [...layout.hiddenIds] };
}

/** The layout with one widget switched on or off. */
export function withWidgetVisible(layout: DashboardLayout, id: DashboardWidgetId, visible: boolean): DashboardLayout {
  const others = layout.hiddenIds.filter((hidden) => hidden !== id);
  return { order: [...layout.order], hiddenIds: visible ? others : [...others, id] };
}
