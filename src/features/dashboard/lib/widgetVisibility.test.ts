// @vitest-environment node
import { DASHBOARD_WIDGET_IDS } from "./dashboardWidgets";
import { defaultDashboardLayout } from "./dashboardLayout";
import { isWidgetAllowed, visibleWidgetIds } from "./widgetVisibility";

const GRANT_WIDGETS = ["submitted-reports", "lead-follow-ups", "employees-clocked-in"] as const;

describe("isWidgetAllowed", () => {
  it.each([
    ["no user yet", undefined, [false, false, false]],
    ["an owner", { is_owner: true, role: "admin" }, [true, true, true]],
    ["an administrator with the role's defaults", { role: "admin", permissions: null }, [true, true, true]],
    ["an administrator granted only leads", { role: "admin", permissions: ["leads"] }, [false, true, false]],
    [
      "an administrator granted leads and timekeeping",
      { role: "admin", permissions: ["leads", "timekeeping"] },
      [false, true, true],
    ],
    ["an owner whose role is not admin", { is_owner: true, role: "member" }, [true, true, false]],
    [
      "a foreman granted forms and leads",
      { role: "member", is_foreman: true, permissions: ["forms", "leads", "timekeeping"] },
      [true, true, false],
    ],
    ["an employee with defaults", { role: "member" }, [false, false, false]],
  ])("for %s", (_name, user, expected) => {
    expect(GRANT_WIDGETS.map((id) => isWidgetAllowed(id, user))).toEqual(expected);
    // The other widgets do not depend on grants.
    expect(
      DASHBOARD_WIDGET_IDS.filter((id) => !GRANT_WIDGETS.includes(id as never)).every((id) => isWidgetAllowed(id, user)),
    ).toBe(true);
  });
});

describe("visibleWidgetIds", () => {
  const owner = { is_owner: true, role: "admin" };
  it("keeps the layout order and leaves out switched-off widgets, hidden modules and refused widgets", () => {
    const layout = { order: [...DASHBOARD_WIDGET_IDS].reverse(), hiddenIds: ["calendar-today" as const] };
    expect(
      visibleWidgetIds(layout, { role: "admin", permissions: ["leads", "timekeeping"] }, ["equipment", "intelligence"]),
    ).toEqual([
      "estimate-snapshot",
      "command-center-priorities",
      "employees-clocked-in",
      "lead-follow-ups",
      "subcontractors-today",
      "project-summary",
    ]);
  });
  it("shows every widget of the default layout to an owner with every module shown", () => {
    expect(visibleWidgetIds(defaultDashboardLayout(), owner, [])).toEqual([...DASHBOARD_WIDGET_IDS]);
  });
  it("hides the labor widget with its navigation item, not with the intelligence one", () => {
    expect(visibleWidgetIds(defaultDashboardLayout(), owner, ["estimate-accuracy"])).not.toContain("estimate-snapshot");
    expect(visibleWidgetIds(defaultDashboardLayout(), owner, ["intelligence"])).toEqual(
      DASHBOARD_WIDGET_IDS.filter((id) => id !== "upcoming-risks"),
    );
  });
});
