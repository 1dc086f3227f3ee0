// @vitest-environment node
import { buildProjectLaborStats, averageEstimateByTitle, summarizeProjectEstimates } from "./laborStats";
import { contractSummaryLine, formatProgressPercent, formatProjectDate, formatWorkDaysLeft } from "./progressFormats";
import { makeItem } from "./testRecords";

const task = (id: number, projectId: number | null, title: string, hours: number | string | null, done = false) =>
  makeItem({ id, project_id: projectId, title, estimated_hours: hours, is_completed: done });

describe("project estimate summary", () => {
  it.each([
    [
      "4, 6 done, null",
      [task(1, 1, "a", 4), task(2, 1, "b", 6, true), task(3, 1, "c", null)],
      {
        totalEstimated: 10,
        completedEstimated: 6,
        remainingEstimated: 4,
        progressPercent: 60,
        remainingWorkDays: 0.5,
        hasEstimates: true,
      },
    ],
    [
      "no estimates",
      [task(1, 1, "a", null)],
      { totalEstimated: 0, progressPercent: 0, remainingWorkDays: 0, hasEstimates: false },
    ],
    ["only zeros", [task(1, 1, "a", 0), task(2, 1, "b", "0.00", true)], { totalEstimated: 0, hasEstimates: false }],
    ["decimal text", [task(1, 1, "a", "2.50"), task(2, 1, "b", "9.50")], { totalEstimated: 12, remainingWorkDays: 1.5 }],
    ["16 remaining", [task(1, 1, "a", 16)], { remainingWorkDays: 2 }],
    [
      "stored estimates beyond what a task may hold count as none, so the sums stay finite",
      [task(1, 1, "a", 1e308), task(2, 1, "b", "1e308"), task(3, 1, "c", 4)],
      { totalEstimated: 4, remainingEstimated: 4, hasEstimates: true },
    ],
  ])("%s", (_name, tasks, expected) => {
    expect(summarizeProjectEstimates(1, tasks)).toMatchObject(expected);
  });
});

describe("labor statistics", () => {
  it("averages by normalized title, counting zeros and completed tasks, skipping null estimates and blank titles", () => {
    const averages = averageEstimateByTitle([
      task(1, 1, "Frame walls", 4),
      task(2, 2, "  frame   WALLS ", 8, true),
      task(3, 3, "frame walls", 0),
      task(4, 3, "frame walls", null),
      task(5, 3, "   ", 5),
    ]);
    expect([...averages]).toEqual([["frame walls", 4]]);
  });

  it("compares with projects sharing a title, leaving out similar projects without estimates", () => {
    const items = [
      task(1, 1, "Demo", 10),
      task(2, 1, "Paint", 2),
      task(3, 2, "demo", 6),
      task(4, 2, "Trim", 4),
      task(5, 3, "Paint", null),
      task(6, 4, "Unrelated", 50),
      task(7, null, "Demo", 3),
      makeItem({ id: 8, project_id: 5, category: "materials", title: "Demo", estimated_hours: 7 }),
    ];
    const stats = buildProjectLaborStats(items, [{ id: 1 }, { id: 2 }], { id: 1 });
    expect(stats.similarProjectStats).toEqual({ count: 1, averageEstimatedHours: 10, currentEstimatedHours: 12 });
    expect(stats.projectSummaries.get(4)?.totalEstimated).toBe(50);
    expect(stats.projectSummaries.get(null)?.totalEstimated).toBe(3);
    expect(stats.projectSummaries.has(5)).toBe(false);
    expect(buildProjectLaborStats(items, [], { id: 4 }).similarProjectStats).toEqual({
      count: 0,
      averageEstimatedHours: 0,
      currentEstimatedHours: 50,
    });
    expect(buildProjectLaborStats(items, [], null).similarProjectStats).toBeNull();
  });
});

describe("progress formats", () => {
  it.each([
    [0, "0 days"],
    [0.5, "<1 days"],
    [1, "1 days"],
    [1.5, "1.5 days"],
    [2.25, "2.3 days"],
  ])("work days %s as %s", (days, text) => {
    expect(formatWorkDaysLeft(days)).toBe(text);
  });

  it("rounds halves of percent upward", () => {
    expect([59.5, 60.4, 0].map(formatProgressPercent)).toEqual(["60%", "60%", "0%"]);
  });

  it("writes a business date without moving it to another day", () => {
    expect(formatProjectDate("2026-03-01", "en-US")).toBe("3/1/26");
  });

  const today = "2026-06-10";
  it.each([
    [
      "next deadline",
      [
        { item_date: "2026-06-20", is_completed: false },
        { item_date: "2026-06-12", is_completed: false },
        { item_date: "2026-06-11", is_completed: true },
      ],
      "Next Deadline: 6/12/26 • 2 Open Items",
    ],
    ["deadline today", [{ item_date: today, is_completed: false }], "Next Deadline: 6/10/26 • 1 Open Items"],
    [
      "all open items past",
      [
        { item_date: "2026-06-01", is_completed: false },
        { item_date: null, is_completed: false },
      ],
      "No upcoming deadlines • 2 Open Items",
    ],
    ["everything done", [{ item_date: "2026-06-01", is_completed: true }], "All deadlines completed"],
    ["nothing", [], "No upcoming deadlines • 0 Open Items"],
  ])("contract summary: %s", (_name, items, line) => {
    expect(contractSummaryLine(items, today, "en-US")).toBe(line);
  });
});
