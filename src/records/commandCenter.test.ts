import { QueryClient } from "@tanstack/react-query";
import { json, routeKey } from "@/test/fakeApi";
import { useAuthStore } from "@/lib/tokenStore";
import {
  commandCenterApi,
  commandCenterItemsQueryOptions,
  commandCenterKeys,
  compareCommandCenterItems,
  procedureGroupOf,
  recurrenceTypeForGroup,
  reorderScopeQuery,
  scopeQuery,
  type RecurrenceSchedule,
} from "./commandCenter";

function recordRequests(answer: unknown = {}) {
  useAuthStore.setState({ token: "token-ann" });
  const requests: string[] = [];
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string, init: RequestInit) => {
      requests.push(`${routeKey(input, init)}${new URL(input).search}${init.body ? ` ${init.body}` : ""}`);
      return json(200, answer);
    }),
  );
  return requests;
}

afterEach(() => vi.unstubAllGlobals());

describe("command-center item scopes", () => {
  it.each([
    ["all", "?all_businesses=true", ""],
    ["personal", "?personal=true", "?personal=true"],
    [42, "?business_id=42", "?business_id=42"],
    [4.5, "", ""],
    ["42", "", ""],
    [null, "", ""],
  ])("%j lists with %j and reorders with %j", (scope, listQuery, reorderQuery) => {
    expect(scopeQuery(scope)).toBe(listQuery);
    expect(reorderScopeQuery(scope)).toBe(reorderQuery);
  });

  it("reads the list of a scope under its own key", async () => {
    const requests = recordRequests([{ id: 1, source_type: "lead", source_id: 7, business_id: 2, is_completed: false }]);
    const client = new QueryClient();
    const items = await client.fetchQuery(commandCenterItemsQueryOptions("all"));
    expect(items[0].source_id).toBe(7);
    expect(requests).toEqual(["GET /command-center/items?all_businesses=true"]);
    expect(client.getQueryData(commandCenterKeys.itemsOf("all"))).toBe(items);
    expect(commandCenterKeys.itemsOf("all")).toEqual(["command-center-items", "all"]);
    expect(commandCenterKeys.dashboard).toEqual(["command-center", "all"]);
  });

  it("sends each operation to its path with its body", async () => {
    const requests = recordRequests();
    const edit = {
      title: "T",
      description: null,
      procedure_group: null,
      recurrence_type: null,
      recurrence_schedule: null,
      recurrence_anchor_on: null,
    };
    await commandCenterApi.getRecurringSeries(3);
    await commandCenterApi.updateCommandCenterItem(5, { is_completed: true });
    await commandCenterApi.updateRecurringSeries(6, edit);
    await commandCenterApi.deleteCommandCenterItem(5);
    await commandCenterApi.reorderCommandCenterSection("today", [3, 1], "all");
    await commandCenterApi.reorderCommandCenterSection("today", [3, 1], "personal");
    await commandCenterApi.moveCommandCenterItem(5, "waiting", 2);
    expect(requests).toEqual([
      "GET /command-center/recurring-series?business_id=3",
      'PATCH /command-center/items/5 {"is_completed":true}',
      `PATCH /command-center/recurring-series/6 ${JSON.stringify(edit)}`,
      "DELETE /command-center/items/5",
      'POST /command-center/sections/today/reorder {"item_ids":[3,1]}',
      'POST /command-center/sections/today/reorder?personal=true {"item_ids":[3,1]}',
      'POST /command-center/items/5/move {"section":"waiting","position":2}',
    ]);
  });

  it("keys a preview by every schedule field", () => {
    const weeklyOnSunday: RecurrenceSchedule = {
      unit: "week",
      interval: 1,
      weekdays: [6],
      day_mode: "day_of_month",
      month_day: null,
      month: null,
      missing_day_policy: "last_day",
    };
    const body = { recurrence_type: "weekly", recurrence_anchor_on: "2026-03-01", recurrence_schedule: weeklyOnSunday };
    const other = { ...body, recurrence_schedule: { ...body.recurrence_schedule, weekdays: [0, 6] } };
    expect(commandCenterKeys.preview(body)[0]).toBe("operating-procedure-recurrence-preview");
    expect(commandCenterKeys.preview(body)).not.toEqual(commandCenterKeys.preview(other));
  });
});

describe("procedure groups and order", () => {
  it.each([
    [{ procedure_group: "friday", recurrence_type: null }, "friday", "weekly"],
    [{ procedure_group: "first_of_month", recurrence_type: "monthly" }, "first_of_month", "monthly"],
    [{ procedure_group: "general", recurrence_type: null }, "general", "custom"],
    [{ procedure_group: "", recurrence_type: "quarterly" }, "quarterly", null],
    [{ procedure_group: null, recurrence_type: "custom" }, "custom", null],
    [{ procedure_group: null, recurrence_type: null }, "custom", null],
    [{ procedure_group: "someday", recurrence_type: "daily" }, "someday", null],
  ])("%j is filed under %j; its group value stands for %j", (item, group, frequency) => {
    expect(procedureGroupOf(item)).toBe(group);
    expect(recurrenceTypeForGroup(item.procedure_group)).toBe(frequency ?? null);
  });

  it("orders by section, then position, then id", () => {
    const items = [
      { section: "waiting", position: 0, id: 9 },
      { section: "today", position: 2, id: 1 },
      { section: "today", position: 1, id: 8 },
      { section: "today", position: 1, id: 4 },
    ];
    expect([...items].sort(compareCommandCenterItems).map((item) => item.id)).toEqual([4, 8, 1, 9]);
  });
});
