// @vitest-environment node
import { DASHBOARD_WIDGET_IDS } from "./dashboardWidgets";
import { normalizeDashboardLayout, withWidgetVisible } from "./dashboardLayout";

const rest = (...first: string[]) => [...first, ...DASHBOARD_WIDGET_IDS.filter((id) => !first.includes(id))];

describe("normalizeDashboardLayout", () => {
  it.each([
    ["a full default answer", { order: [...DASHBOARD_WIDGET_IDS], hidden_ids: [] }, [], DASHBOARD_WIDGET_IDS, []],
    [
      "old equipment ids merged, an unknown id dropped",
      { order: ["equipment-maintenance", "upcoming-risks", "equipment-today", "no-such-widget"], hidden_ids: [] },
      [],
      rest("equipment-summary", "upcoming-risks"),
      [],
    ],
    [
      "repeated ids kept once",
      { order: ["calendar-today", "calendar-today", 7, null], hidden_ids: ["calendar-today", "calendar-today"] },
      [],
      rest("calendar-today"),
      ["calendar-today"],
    ],
    [
      "a legacy order hiding only the new projects id shows it",
      { order: ["today-projects"], hidden_ids: ["project-summary"] },
      [],
      DASHBOARD_WIDGET_IDS,
      [],
    ],
    [
      "a legacy order hiding both projects ids hides it",
      { order: ["today-projects"], hidden_ids: ["project-summary", "today-projects"] },
      [],
      DASHBOARD_WIDGET_IDS,
      ["project-summary"],
    ],
    [
      "an older equipment widget hidden hides the merged one",
      { order: [], hidden_ids: ["equipment-today"] },
      [],
      DASHBOARD_WIDGET_IDS,
      ["equipment-summary"],
    ],
    [
      "project-summary hidden without a legacy order stays hidden",
      { order: [], hidden_ids: ["project-summary"] },
      [],
      DASHBOARD_WIDGET_IDS,
      ["project-summary"],
    ],
    ["no hidden_ids key takes the fallback", { order: [] }, ["upcoming-risks"], DASHBOARD_WIDGET_IDS, ["upcoming-risks"]],
    [
      "a null hidden_ids is empty, not the fallback",
      { order: [], hidden_ids: null },
      ["upcoming-risks"],
      DASHBOARD_WIDGET_IDS,
      [],
    ],
    ["an answer that is not an object", null, ["lead-follow-ups"], DASHBOARD_WIDGET_IDS, ["lead-follow-ups"]],
    ["lists that are not lists", { order: "calendar-today", hidden_ids: "calendar-today" }, [], DASHBOARD_WIDGET_IDS, []],
  ])("reads %s", (_name, answer, fallback, order, hiddenIds) => {
    expect(normalizeDashboardLayout(answer, fallback)).toEqual({ order, hiddenIds });
  });
});

describe("withWidgetVisible", () => {
  const layout = { order: [...DASHBOARD_WIDGET_IDS], hiddenIds: ["calendar-today" as const] };
  it("appends a switched-off widget and removes a switched-on one, keeping the order", () => {
    expect(withWidgetVisible(layout, "upcoming-risks", false).hiddenIds).toEqual(["calendar-today", "upcoming-risks"]);
    expect(withWidgetVisible(layout, "calendar-today", true).hiddenIds).toEqual([]);
    expect(withWidgetVisible(layout, "calendar-today", false).hiddenIds).toEqual(["calendar-today"]);
    expect(withWidgetVisible(layout, "calendar-today", true).order).toEqual(layout.order);
  });
});
