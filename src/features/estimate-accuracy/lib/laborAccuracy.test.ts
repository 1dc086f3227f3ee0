// @vitest-environment node
import {
  accuracyTaskOf,
  buildLaborAccuracy,
  laborAccuracyPercent,
  nextProjectSort,
  showsEarlyPatternNote,
  sortProjectRows,
  type AccuracyItem,
  type ProjectAccuracyRow,
} from "./laborAccuracy";
import { BUSINESSES, makeItem } from "./testItems";

const build = (items: AccuracyItem[], selectedProjectKey: string | null = null, projects = [{ id: 1, name: "Deck" }]) =>
  buildLaborAccuracy({ items, projects, businesses: BUSINESSES, selectedProjectKey });

describe("laborAccuracyPercent", () => {
  it.each([
    [10, 10, 100],
    [10, 12, 80],
    [10, 25, 0],
    [8, 6, 75],
    [10, 7.5, 75],
    [10, 20, 0],
    [10, 0, 0],
    [0, 5, 0],
    [-2, 5, 0],
    [3, 4, 100 - 100 / 3],
  ])("estimate %d, actual %d gives %d", (estimated, actual, expected) => {
    expect(laborAccuracyPercent(estimated, actual)).toBeCloseTo(expected, 10);
  });
});

describe("which items count", () => {
  it.each([
    ["a completed task with both hours", {}, true],
    ["decimal text hours", { estimated_hours: "2.50", actual_hours: "3.00" }, true],
    ["zero actual hours", { actual_hours: 0 }, true],
    ["zero estimate", { estimated_hours: 0 }, false],
    ["no actual hours", { actual_hours: null }, false],
    ["no estimate", { estimated_hours: null }, false],
    ["an open task", { is_completed: false }, false],
    ["materials", { category: "materials" }, false],
    ["a timeline item", { category: "timeline" }, false],
    ["text that is no number", { estimated_hours: "lots" }, false],
    ["empty text", { actual_hours: "" }, false],
    ["negative actual hours", { actual_hours: -3 }, false],
    ["negative estimate", { estimated_hours: -3 }, false],
    ["an infinite estimate", { estimated_hours: Infinity }, false],
    ["actual hours beyond what a task may hold, whose sum would be Infinity", { actual_hours: 1e308 }, false],
    ["an estimate beyond what a task may hold", { estimated_hours: "1e9" }, false],
    ["not-a-number actual hours", { actual_hours: Number.NaN }, false],
    ["a boolean", { actual_hours: true }, false],
  ] as const)("%s: %s", (_name, fields, counts) => {
    expect(accuracyTaskOf(makeItem(fields as Partial<AccuracyItem>)) !== null).toBe(counts);
  });

  it("leaves unusable items out of every figure without failing", () => {
    const summary = build([
      makeItem({ estimated_hours: "x" }),
      makeItem({ actual_hours: -1 }),
      makeItem({ estimated_hours: 8, actual_hours: 6 }),
    ]);
    expect([
      summary.completedTasks,
      summary.totalEstimatedHours,
      summary.totalActualHours,
      summary.overallAccuracyPercent,
    ]).toEqual([1, 8, 6, 75]);
  });
});

describe("project rows", () => {
  it("weighs hours for the overall figure and tasks for the average", () => {
    const summary = build([makeItem({ actual_hours: 12 }), makeItem({ actual_hours: 8 })]);
    expect(summary.projectRows[0].accuracyPercent).toBe(100);
    expect(summary.overallAccuracyPercent).toBe(100);
    expect(summary.averageTaskAccuracyPercent).toBe(80);
    expect(summary.differenceHours).toBe(0);
  });

  it("groups by project id (whatever the item calls it) and legacy items by business and name", () => {
    const summary = build([
      makeItem({ project_id: 1, project_name: "Deck" }),
      makeItem({ project_id: 1, project_name: "Deck (renamed)" }),
      makeItem({ project_id: null, project_name: "Old shop", business_id: 2 }),
      makeItem({ project_id: null, project_name: "Old shop", business_id: 2 }),
      makeItem({ project_id: null, project_name: "Old shop", business_id: 3 }),
      makeItem({ project_id: 9, project_name: "Gone project", business_id: 7 }),
    ]);
    expect(
      summary.projectRows.map((row) => [row.projectKey, row.projectName, row.taskCount, row.businessName, row.businessColor]),
    ).toEqual([
      ["project:1", "Deck", 2, "North Shop", "#2f6f9f"],
      ["legacy:2:Old shop", "Old shop", 2, "North Shop", "#2f6f9f"],
      ["legacy:3:Old shop", "Old shop", 1, "South Shop", "#b5652b"],
      ["project:9", "Gone project", 1, "Unknown Business", "#35483b"],
    ]);
    expect(summary.completedProjects).toBe(4);
  });

  it("sorts rows worst first, equal accuracy in order of first appearance, and tasks by title", () => {
    const summary = build([
      makeItem({ project_id: 1, title: "b", actual_hours: 10 }),
      makeItem({ project_id: 2, project_name: "Two", actual_hours: 15 }),
      makeItem({ project_id: 3, project_name: "Three", actual_hours: 10 }),
      makeItem({ project_id: 1, title: "A", actual_hours: 10 }),
      makeItem({ project_id: 4, project_name: "Four", actual_hours: 5 }),
    ]);
    expect(summary.projectRows.map((row) => row.projectKey)).toEqual(["project:2", "project:4", "project:1", "project:3"]);
    expect(summary.projectRows[2].tasks.map((task) => task.title)).toEqual(["A", "b"]);
  });

  it("takes the latest completion of a group", () => {
    const summary = build([
      makeItem({ updated_at: "2026-03-01T00:00:00Z" }),
      makeItem({ updated_at: "2026-04-02T00:00:00Z" }),
      makeItem({ updated_at: "2026-02-01T00:00:00Z" }),
    ]);
    expect(summary.projectRows[0].completedAt).toBe("2026-04-02T00:00:00Z");
  });

  it("selects the chosen project, and the least accurate one without a choice or when the choice is gone", () => {
    const items = [
      makeItem({ project_id: 1, actual_hours: 10 }),
      makeItem({ project_id: 2, project_name: "Two", actual_hours: 14 }),
    ];
    expect(build(items).selectedProject?.projectKey).toBe("project:2");
    expect(build(items, "project:1").selectedProject?.projectKey).toBe("project:1");
    expect(build(items, "project:77").selectedProject?.projectKey).toBe("project:2");
    expect(build([]).selectedProject).toBeNull();
  });

  it("gives zeros and no rows without history", () => {
    const summary = build([makeItem({ is_completed: false })]);
    expect(summary).toMatchObject({
      completedTasks: 0,
      completedProjects: 0,
      overallAccuracyPercent: 0,
      averageTaskAccuracyPercent: 0,
      similarProjectRows: [],
    });
  });
});

describe("task rows", () => {
  it("joins titles differing in case and spacing, names the row by the commonest title, and averages before the accuracy", () => {
    const summary = build([
      makeItem({ title: "Frame  Walls", estimated_hours: 10, actual_hours: 20 }),
      makeItem({ title: "frame walls", estimated_hours: 10, actual_hours: 0 }),
      makeItem({ title: "frame walls", estimated_hours: 10, actual_hours: 10 }),
      makeItem({ title: "Stain", estimated_hours: 4, actual_hours: 4 }),
      makeItem({ title: "   ", estimated_hours: 1, actual_hours: 1 }),
      makeItem({ title: "", estimated_hours: 1, actual_hours: 1 }),
    ]);
    expect(summary.taskRows).toEqual([
      {
        taskName: "frame walls",
        normalizedName: "frame walls",
        averageEstimatedHours: 10,
        averageActualHours: 10,
        differenceHours: 0,
        accuracyPercent: 100,
        timesPerformed: 3,
      },
    ]);
  });

  it("breaks a tie of title counts by the title that sorts first, and lists rows worst first", () => {
    const summary = build([
      makeItem({ title: "Paint", actual_hours: 10 }),
      makeItem({ title: "paint", actual_hours: 10 }),
      makeItem({ title: "Tile", actual_hours: 13 }),
      makeItem({ title: "Tile", actual_hours: 13 }),
    ]);
    expect(summary.taskRows.map((row) => [row.taskName, Math.round(row.accuracyPercent)])).toEqual([
      ["Tile", 70],
      ["paint", 100],
    ]);
  });
});

describe("history and similar projects", () => {
  it("keeps the ten latest projects, newest first", () => {
    const items = Array.from({ length: 12 }, (_, index) =>
      makeItem({
        project_id: index + 1,
        project_name: `P${index + 1}`,
        updated_at: `2026-01-${String(index + 10).padStart(2, "0")}T00:00:00Z`,
      }),
    );
    const summary = build(items, null, []);
    expect(summary.historicalRows.map((row) => row.projectName)).toEqual([
      "P12",
      "P11",
      "P10",
      "P9",
      "P8",
      "P7",
      "P6",
      "P5",
      "P4",
      "P3",
    ]);
  });

  it("lists other projects sharing normalized titles, most shared first, with their distinct titles sorted", () => {
    const items = [
      makeItem({ project_id: 1, title: "Frame walls", actual_hours: 20 }),
      makeItem({ project_id: 1, title: "Stain" }),
      makeItem({ project_id: 2, project_name: "Two", title: "stain " }),
      makeItem({ project_id: 3, project_name: "Three", title: "FRAME WALLS" }),
      makeItem({ project_id: 3, project_name: "Three", title: "Stain" }),
      makeItem({ project_id: 3, project_name: "Three", title: "Stain" }),
      makeItem({ project_id: 4, project_name: "Four", title: "Roof" }),
    ];
    const summary = build(items, null, []);
    expect(summary.selectedProject?.projectKey).toBe("project:1");
    expect(summary.similarProjectRows.map((row) => [row.projectName, row.matchingTasks])).toEqual([
      ["Three", ["FRAME WALLS", "Stain"]],
      ["Two", ["stain "]],
    ]);
    expect(build(items, "project:4", []).similarProjectRows).toEqual([]);
  });

  it.each([
    [0, false],
    [1, true],
    [4, true],
    [5, false],
  ])("with %d projects the early-pattern note shows: %s", (count, shows) => {
    expect(showsEarlyPatternNote(count)).toBe(shows);
  });
});

describe("project table sort", () => {
  const row = (projectName: string, businessName: string, estimatedHours: number, actualHours: number, accuracyPercent: number) =>
    ({ projectName, businessName, estimatedHours, actualHours, accuracyPercent, projectKey: projectName }) as ProjectAccuracyRow;
  const rows = [
    row("beta", "North", 10, 12, 80),
    row("Alpha", "South", 5, 5, 100),
    row("gamma", "North", 10, 30, 0),
    row("delta", "East", 8, 8, 80),
  ];
  const names = (sorted: ProjectAccuracyRow[]) => sorted.map((entry) => entry.projectName);

  it.each([
    ["project", "asc", ["Alpha", "beta", "delta", "gamma"]],
    ["project", "desc", ["gamma", "delta", "beta", "Alpha"]],
    ["business", "asc", ["delta", "beta", "gamma", "Alpha"]],
    ["estimated", "desc", ["beta", "gamma", "delta", "Alpha"]],
    ["actual", "asc", ["Alpha", "delta", "beta", "gamma"]],
    ["accuracy", "asc", ["gamma", "beta", "delta", "Alpha"]],
    ["accuracy", "desc", ["Alpha", "beta", "delta", "gamma"]],
  ] as const)("by %s %s", (key, direction, expected) => {
    expect(names(sortProjectRows(rows, key, direction))).toEqual(expected);
  });

  it("sorts a copy", () => {
    sortProjectRows(rows, "project", "asc");
    expect(names(rows)).toEqual(["beta", "Alpha", "gamma", "delta"]);
  });

  it.each([
    [{ key: "accuracy", direction: "asc" }, "accuracy", { key: "accuracy", direction: "desc" }],
    [{ key: "accuracy", direction: "desc" }, "accuracy", { key: "accuracy", direction: "asc" }],
    [{ key: "accuracy", direction: "asc" }, "project", { key: "project", direction: "desc" }],
    [{ key: "project", direction: "desc" }, "estimated", { key: "estimated", direction: "desc" }],
    [{ key: "actual", direction: "asc" }, "accuracy", { key: "accuracy", direction: "asc" }],
  ] as const)("from %j choosing %s gives %j", (current, key, expected) => {
    expect(nextProjectSort(current, key)).toEqual(expected);
  });
});
