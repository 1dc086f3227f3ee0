// Each user's dashboard layout: the order of the widget cards and the ones
// switched off. Layouts saved before widgets were merged may still hold the old
// ids; the service merges them on every save.
import { DASHBOARD_LAYOUTS } from "../../store/seed/dashboard.mjs";
import { t } from "../../validation.mjs";

export const DASHBOARD_WIDGET_IDS = [
  "project-summary",
  "equipment-summary",
  "subcontractors-today",
  "calendar-today",
  "lead-follow-ups",
  "employees-clocked-in",
  "submitted-reports",
  "command-center-priorities",
  "estimate-snapshot",
  "upcoming-risks",
];

const MERGED_INTO = {
  "today-projects": "project-summary",
  "equipment-today": "equipment-summary",
  "equipment-maintenance": "equipment-summary",
};

const widgetIds = (options) => t.list(t.string({ max: 64 }), { max: 100, ...options });

/** The layout as saved: every widget once in order (old ids merged), hidden ids of known widgets only. */
export function normalizeLayout(order, hiddenIds) {
  const known = new Set(DASHBOARD_WIDGET_IDS);
  const normalOrder = [];
  for (const id of order.map((entry) => MERGED_INTO[entry] ?? entry)) {
    if (known.has(id) && !normalOrder.includes(id)) normalOrder.push(id);
  }
  for (const id of DASHBOARD_WIDGET_IDS) if (!normalOrder.includes(id)) normalOrder.push(id);
  // The merged projects widget stays hidden only when both of its predecessors were.
  const legacy = order.includes("today-projects");
  const hidden = [];
  for (const entry of hiddenIds) {
    if (entry === "today-projects") continue;
    if (legacy && entry === "project-summary" && !hiddenIds.includes("today-projects")) continue;
    const id = MERGED_INTO[entry] ?? entry;
    if (known.has(id) && !hidden.includes(id)) hidden.push(id);
  }
  return { order: normalOrder, hidden_ids: hidden };
}

export const routes = [
  {
    method: "GET",
    path: "/settings/dashboard",
    access: "user",
    handler({ store, user }) {
      const saved = store.collection(DASHBOARD_LAYOUTS).get(user.id);
      if (!saved) return { order: [...DASHBOARD_WIDGET_IDS], hidden_ids: [] };
      // A layout saved by an older client may lack its hidden list: answered as stored.
      return structuredClone(saved);
    },
  },
  {
    method: "PUT",
    path: "/settings/dashboard",
    access: "user",
    body: { order: widgetIds({ required: true }), hidden_ids: widgetIds({ nullable: true }) },
    handler({ store, user, input }) {
      const saved = normalizeLayout(input.order, input.hidden_ids ?? []);
      store.collection(DASHBOARD_LAYOUTS).set(user.id, saved);
      return structuredClone(saved);
    },
  },
];
