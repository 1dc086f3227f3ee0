// @vitest-environment node
import type { BusinessList } from "@/records/businesses";
import { makeEvent, makeFollowUp, makeRange, makeTask } from "../testing/calendarFixtures";
import {
  effectiveWorkspaces,
  filterCalendarRange,
  normalizeEventBusiness,
  pruneWorkspaces,
  resolveDefaultBusinessId,
} from "./calendarFilters";
import type { CalendarEventInput } from "@/records/calendar";

function businessList(primary: number | null, ids = [1, 10, 20]): BusinessList {
  return {
    businesses: ids.map((id) => ({ id, name: `B${id}`, is_personal: id === 1 }) as BusinessList["businesses"][number]),
    active_business_id: primary,
    primary_business_id: primary,
  };
}

describe("the default business and the effective workspaces", () => {
  it.each([
    ["a positive primary", businessList(20), 20],
    ["no primary: the first listed business", businessList(null), 10],
    ["no primary and no business", businessList(null, [1]), null],
    ["not loaded", undefined, null],
  ])("resolveDefaultBusinessId with %s", (_, list, expected) => {
    expect(resolveDefaultBusinessId(list)).toBe(expected);
  });

  it.each([
    ["a stored list wins", ["business:10"], businessList(20), ["business:10"]],
    ["a stored null means all", null, businessList(20), null],
    ["no choice, personal primary", undefined, businessList(1), ["personal"]],
    ["no choice, business primary", undefined, businessList(20), ["business:20"]],
    ["no choice, no primary", undefined, businessList(null), null],
    ["no choice, businesses unknown", undefined, undefined, ["personal"]],
  ])("%s", (_, choice, list, expected) => {
    expect(effectiveWorkspaces(choice as string[] | null | undefined, list)).toEqual(expected);
  });

  it("drops entries of workspaces the user no longer has and keeps the list itself when nothing goes", () => {
    const list = businessList(20);
    expect(pruneWorkspaces(["personal", "business:10", "business:99"], list)).toEqual(["personal", "business:10"]);
    const kept = ["business:20"];
    expect(pruneWorkspaces(kept, list)).toBe(kept);
    expect(pruneWorkspaces(["business:1"], list)).toEqual([]);
  });
});

describe("filterCalendarRange", () => {
  const range = makeRange({
    projects: [{ id: 7, business_id: 10, name: "Kitchen", status: "active" }],
    calendar_events: [
      makeEvent({ id: 1, business_id: 10 }),
      makeEvent({ id: 2, business_id: 20, project_id: 8 }),
      makeEvent({ id: 3, category: "personal", business_id: null }),
      makeEvent({ id: 4, business_id: 10, project_id: 7 }),
    ],
    project_tasks: [
      makeTask({ id: 100, project_id: 7 }),
      makeTask({ id: 101, project_id: 8 }),
      makeTask({ id: 102, project_id: 99 }),
    ],
    lead_follow_ups: [makeFollowUp({ lead_id: 50, business_id: 10 }), makeFollowUp({ lead_id: 51, business_id: 20 })],
  });
  const projectList = [{ id: 8, business_id: 20 }];
  const ids = <T extends { id?: number; lead_id?: number }>(rows: T[]) => rows.map((row) => row.id ?? row.lead_id);

  it("returns the range unchanged without filters", () => {
    expect(filterCalendarRange(range, null, null, projectList, 1)).toBe(range);
    expect(filterCalendarRange(undefined, ["personal"], null, projectList, 1)).toBeUndefined();
  });

  it.each([
    ["only personal", ["personal"], null, [3], [], []],
    ["business 10", ["business:10"], null, [1, 4], [100], [50]],
    ["business 20 (task owner from the project list)", ["business:20"], null, [2], [101], [51]],
    ["an empty list shows nothing", [], null, [], [], []],
    ["project 7 over all workspaces", null, ["7"], [1, 3, 4], [100], [50, 51]],
    ["project 8 with business 10", ["business:10"], ["8"], [1], [], [50]],
  ])("%s", (_, workspaces, projects, events, tasks, leads) => {
    const filtered = filterCalendarRange(range, workspaces, projects, projectList, 1)!;
    expect(ids(filtered.calendar_events)).toEqual(events);
    expect(ids(filtered.project_tasks)).toEqual(tasks);
    expect(ids(filtered.lead_follow_ups)).toEqual(leads);
  });

  it("lets the range's own project records win over the project list for a task's business", () => {
    const filtered = filterCalendarRange(range, ["business:10"], null, [{ id: 7, business_id: 20 }], 1)!;
    expect(ids(filtered.project_tasks)).toEqual([100]);
  });

  it("counts the personal business's own records as the personal workspace", () => {
    const personal = makeRange({ lead_follow_ups: [makeFollowUp({ business_id: 1 })] });
    expect(filterCalendarRange(personal, ["personal"], null, [], 1)!.lead_follow_ups).toHaveLength(1);
  });
});

describe("normalizeEventBusiness", () => {
  const body = {
    category: "business",
    business_id: null,
    project_id: 3,
    personal_color: "#123456",
  } as unknown as CalendarEventInput;

  it.each([
    [
      "business body takes the default business",
      body,
      20,
      { category: "business", business_id: 20, project_id: 3, personal_color: null },
    ],
    ["business body keeps its own business", { ...body, business_id: 10 }, 20, { business_id: 10 }],
    ["no business at all gives nothing", body, null, null],
    [
      "personal body drops its business and project",
      { ...body, category: "personal", business_id: 10, personal_color: null },
      20,
      { business_id: null, project_id: null, personal_color: "#28534f" },
    ],
  ])("%s", (_, input, defaultId, expected) => {
    const result = normalizeEventBusiness(input as CalendarEventInput, defaultId as number | null);
    if (expected === null) expect(result).toBeNull();
    else expect(result).toMatchObject(expected);
  });
});
