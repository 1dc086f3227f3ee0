// @vitest-environment node
import { makeEvent, makeTask } from "../testing/calendarFixtures";
import { datesBetween } from "./calendarDates";
import { CALENDAR_DROP_TIMES, dropTargetKey, isTaskWorkDay, layoutEventBars, layoutTaskBars } from "./calendarLayout";

const week1 = datesBetween("2026-03-08", "2026-03-14");
const week2 = datesBetween("2026-03-15", "2026-03-21");
const hours = (entries: Array<[string, number]>) => entries.map(([date, value]) => ({ date, hours: value }));
const split = hours([
  ["2026-03-09", 8],
  ["2026-03-10", 0],
  ["2026-03-11", 8],
  ["2026-03-12", 8],
  ["2026-03-13", 8],
]);
const spans = (segments: Array<{ start: string; finish: string; lane: number }>) =>
  segments.map(({ start, finish, lane }) => `${start}..${finish}@${lane}`);

describe("isTaskWorkDay", () => {
  it.each([
    ["a weekday inside the schedule", {}, "2026-03-10", true],
    ["before the start", {}, "2026-03-08", false],
    ["after the finish", {}, "2026-03-14", false],
    ["a zero-hour allocation", { scheduled_workday_allocations: split }, "2026-03-10", false],
    ["a day with hours", { scheduled_workday_allocations: split }, "2026-03-11", true],
    [
      "a manual finish ignores allocations",
      { scheduled_workday_allocations: split, manual_finish: "2026-03-13" },
      "2026-03-10",
      true,
    ],
    ["empty work days mean Monday to Friday", { work_days: [], scheduled_finish: "2026-03-14" }, "2026-03-13", true],
    ["invalid work days mean Monday to Friday", { work_days: [9], scheduled_finish: "2026-03-14" }, "2026-03-14", false],
    ["a Saturday worker", { work_days: [6], scheduled_finish: "2026-03-14" }, "2026-03-14", true],
    ["an unscheduled task", { scheduled_start: null }, "2026-03-10", false],
  ])("%s", (_, overrides, date, expected) => {
    expect(isTaskWorkDay(makeTask(overrides), date)).toBe(expected);
  });
});

describe("layoutEventBars", () => {
  it("cuts a Friday-to-Tuesday event at the week row and leaves single-day events out", () => {
    const events = [makeEvent({ id: 1, start_date: "2026-03-13", end_date: "2026-03-17" }), makeEvent({ id: 2 })];
    expect(spans(layoutEventBars(events, week1))).toEqual(["2026-03-13..2026-03-14@0"]);
    expect(spans(layoutEventBars(events, week2))).toEqual(["2026-03-15..2026-03-17@0"]);
  });

  it("stacks overlapping events and reuses a lane once it is free", () => {
    const events = [
      makeEvent({ id: 3, start_date: "2026-03-12", end_date: "2026-03-14" }),
      makeEvent({ id: 1, start_date: "2026-03-08", end_date: "2026-03-10" }),
      makeEvent({ id: 2, start_date: "2026-03-09", end_date: "2026-03-13" }),
    ];
    expect(layoutEventBars(events, week1).map((bar) => [bar.event.id, bar.lane])).toEqual([
      [1, 0],
      [2, 1],
      [3, 0],
    ]);
  });

  it("orders equal row starts by the event's own start date, then its id", () => {
    const events = [
      makeEvent({ id: 9, start_date: "2026-03-05", end_date: "2026-03-09" }),
      makeEvent({ id: 4, start_date: "2026-03-08", end_date: "2026-03-09" }),
      makeEvent({ id: 2, start_date: "2026-03-08", end_date: "2026-03-09" }),
    ];
    expect(layoutEventBars(events, week1).map((bar) => [bar.event.id, bar.lane])).toEqual([
      [9, 0],
      [2, 1],
      [4, 2],
    ]);
  });
});

describe("layoutTaskBars", () => {
  it.each([
    [
      "allocations with a zero-hour day",
      { scheduled_workday_allocations: split },
      ["2026-03-09..2026-03-09@0", "2026-03-11..2026-03-13@0"],
    ],
    ["a manual finish", { scheduled_workday_allocations: split, manual_finish: "2026-03-13" }, ["2026-03-09..2026-03-13@0"]],
    ["no allocations", {}, ["2026-03-09..2026-03-13@0"]],
    ["empty work days", { work_days: [] }, ["2026-03-09..2026-03-13@0"]],
    [
      "Monday, Wednesday, Friday",
      { work_days: [1, 3, 5] },
      ["2026-03-09..2026-03-09@0", "2026-03-11..2026-03-11@0", "2026-03-13..2026-03-13@0"],
    ],
  ])("%s", (_, overrides, expected) => {
    expect(spans(layoutTaskBars([makeTask(overrides)], week1))).toEqual(expected);
  });

  it("cuts a task crossing week rows at the row ends and stacks overlapping tasks", () => {
    const long = makeTask({
      id: 1,
      scheduled_start: "2026-03-12",
      scheduled_finish: "2026-03-18",
      work_days: [0, 1, 2, 3, 4, 5, 6],
    });
    const other = makeTask({ id: 2, scheduled_start: "2026-03-13", scheduled_finish: "2026-03-16" });
    expect(spans(layoutTaskBars([long, other], week1))).toEqual(["2026-03-12..2026-03-14@0", "2026-03-13..2026-03-13@1"]);
    expect(spans(layoutTaskBars([long, other], week2))).toEqual(["2026-03-15..2026-03-18@0", "2026-03-16..2026-03-16@1"]);
  });

  it("keeps tasks that touch the row at either end, none wholly outside it nor unscheduled", () => {
    const tasks = [
      makeTask({ id: 1, scheduled_start: "2026-03-01", scheduled_finish: "2026-03-07" }),
      makeTask({ id: 2, scheduled_start: "2026-03-15", scheduled_finish: "2026-03-20" }),
      makeTask({ id: 3, scheduled_start: "2026-03-02", scheduled_finish: "2026-03-08", work_days: [0, 1, 2, 3, 4, 5, 6] }),
      makeTask({ id: 4, scheduled_start: "2026-03-14", scheduled_finish: "2026-03-20", work_days: [0, 1, 2, 3, 4, 5, 6] }),
      makeTask({ id: 5, scheduled_start: null }),
      makeTask({ id: 6, scheduled_finish: null }),
    ];
    expect(layoutTaskBars(tasks, week1).map((segment) => `${segment.task.id}:${segment.start}..${segment.finish}`)).toEqual([
      "3:2026-03-08..2026-03-08",
      "4:2026-03-14..2026-03-14",
    ]);
  });

  it("previews a longer finish without respecting allocations", () => {
    const task = makeTask({ scheduled_workday_allocations: split, scheduled_finish: "2026-03-11" });
    const segments = layoutTaskBars([task], week1, { task, finish: "2026-03-13" });
    expect(spans(segments.filter((segment) => !segment.hidden))).toEqual(["2026-03-09..2026-03-13@0"]);
    // The real segment that starts inside the preview stays behind, hidden.
    expect(spans(segments.filter((segment) => segment.hidden))).toEqual(["2026-03-11..2026-03-11@0"]);
  });

  it("keeps the days a shortening preview drops as hidden segments in lane 0", () => {
    const task = makeTask({ scheduled_workday_allocations: split });
    const segments = layoutTaskBars([task], week1, { task, finish: "2026-03-09" });
    expect(segments.map((segment) => [segment.start, segment.finish, segment.hidden])).toEqual([
      ["2026-03-09", "2026-03-09", false],
      ["2026-03-11", "2026-03-13", true],
    ]);
  });
});

describe("drop targets", () => {
  it.each([
    [{ date: "2026-03-10" }, "2026-03-10"],
    [{ date: "2026-03-10", allDay: true }, "2026-03-10:all-day"],
    [{ date: "2026-03-10", startTime: "09:00:00" }, "2026-03-10:09:00"],
  ])("dropTargetKey(%o) is %s", (target, key) => {
    expect(dropTargetKey(target)).toBe(key);
  });

  it("offers the hours from 07:00 to 17:00", () => {
    expect(CALENDAR_DROP_TIMES).toHaveLength(11);
    expect([CALENDAR_DROP_TIMES[0], CALENDAR_DROP_TIMES[10]]).toEqual(["07:00", "17:00"]);
  });
});
