// The dashboard's widgets, in their default order. Each belongs to one navigation
// item (its module): hiding that item hides the widget.
import {
  CalendarDays,
  ChartColumn,
  ClipboardList,
  Gauge,
  ShieldAlert,
  Sparkles,
  Truck,
  Users,
  type LucideIcon,
} from "lucide-react";
import type { NavItemId } from "@/lib/navigation/navigationPreferences";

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
] as const;

export type DashboardWidgetId = (typeof DASHBOARD_WIDGET_IDS)[number];

export interface DashboardWidget {
  id: DashboardWidgetId;
  moduleId: NavItemId;
  title: string;
  icon: LucideIcon;
}

export const DASHBOARD_WIDGETS: readonly DashboardWidget[] = [
  { id: "project-summary", moduleId: "projects", title: "Projects", icon: Gauge },
  { id: "equipment-summary", moduleId: "equipment", title: "Equipment", icon: Truck },
  { id: "subcontractors-today", moduleId: "subcontractors", title: "Subcontractors", icon: Users },
  { id: "calendar-today", moduleId: "calendar", title: "Calendar", icon: CalendarDays },
  { id: "lead-follow-ups", moduleId: "leads", title: "Lead Follow-Ups", icon: CalendarDays },
  { id: "employees-clocked-in", moduleId: "employees", title: "Employees", icon: Users },
  { id: "submitted-reports", moduleId: "forms", title: "Reports", icon: ClipboardList },
  { id: "command-center-priorities", moduleId: "command-center", title: "Command Center Priorities", icon: Sparkles },
  { id: "estimate-snapshot", moduleId: "estimate-accuracy", title: "Labor Plan vs. Actual", icon: ChartColumn },
  { id: "upcoming-risks", moduleId: "intelligence", title: "Risks", icon: ShieldAlert },
];

export const DASHBOARD_WIDGETS_BY_ID: Readonly<Record<DashboardWidgetId, DashboardWidget>> = Object.fromEntries(
  DASHBOARD_WIDGETS.map((widget) => [widget.id, widget]),
) as Record<DashboardWidgetId, DashboardWidget>;

const WIDGET_ID_SET: ReadonlySet<string> = new Set(DASHBOARD_WIDGET_IDS);

export function isDashboardWidgetId(id: unknown): id is DashboardWidgetId {
  return typeof id === "string" && WIDGET_ID_SET.has(id);
}
