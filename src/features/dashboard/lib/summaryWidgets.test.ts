// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { CalendarRange } from "@/records/calendar";
import type { IntelligenceSummary } from "@/records/intelligence";
import {
  calendarRows,
  commandCenterPriorities,
  equipmentTiles,
  formatPlannedHours,
  laborTiles,
  largestRemainingEstimate,
  projectTiles,
  riskRows,
  scheduledWorkRows,
  summarizeScheduledWork,
} from "./summaryWidgets";

const TODAY = "2026-12-13";

function summary(parts: Partial<Record<string, { metrics?: unknown[]; items?: unknown[] }>>): IntelligenceSummary {
  return Object.fromEntries(
    Object.entries(parts).map(([key, section]) => [key, { metrics: [], items: [], ...section }]),
  ) as unknown as IntelligenceSummary;
}

const tileValues = (tiles: { label: string; value: string }[]) => Object.fromEntries(tiles.map((t) => [t.label, t.value]));

describe("project tiles", () => {
  it("reads the health metrics and counts near-completion items, with 0 for what is missing", () => {
    const tiles = projectTiles(
      summary({
        business_health: {
          metrics: [
            { label: "Active Projects", value: "7" },
            { label: "Waiting Projects", value: "2" },
          ],
        },
        project_intelligence: {
          items: [{ title: "Project Near Completion" }, { title: "Over Budget" }, { title: "Project Near Completion" }],
        },
      }),
    );
    expect(tileValues(tiles)).toEqual({
      "Active Projects": "7",
      "Projects Near Completion": "2",
      "Estimated Labor Remaining": "0",
      "Waiting Projects": "2",
    });
    expect(projectTiles(undefined).map((tile) => tile.value)).toEqual(["0", "0", "0", "0"]);
  });
});

describe("today's scheduled work", () => {
  const task = (project_id: number, project_name: string, title: string, allocations: [string, number][]) => ({
    project_id,
    project_name,
    title,
    scheduled_workday_allocations: allocations.map(([date, hours]) => ({ date, hours })),
  });

  it("lists agenda projects by status, then each project's tasks with today's hours", () => {
    const agenda = {
      projects: [
        { id: 1, name: "Barn", status: "in_progress_waiting" },
        { id: 2, name: "Deck (agenda name)", status: "active" },
      ],
      project_tasks: [
        task(2, "Deck", "Frame", [
          [TODAY, 3.333],
          ["2026-12-14", 8],
        ]),
        task(3, "Kitchen", "Demo", [["2026-12-12", 4]]),
        task(2, "Deck", "Rail", [[TODAY, 4]]),
        task(3, "Kitchen", "Haul", []),
      ],
    } as unknown as CalendarRange;
    expect(summarizeScheduledWork(agenda, TODAY)).toEqual([
      { id: 1, name: "Barn", summary: "in progress waiting" },
      { id: 2, name: "Deck", summary: "7.33 planned hours · Frame · Rail" },
      { id: 3, name: "Kitchen", summary: "Demo · Haul" },
    ]);
    expect(scheduledWorkRows(summarizeScheduledWork(agenda, TODAY))[2].to).toBe("/app/projects?projectId=3");
  });

  it.each([
    [8, "8"],
    [7.5, "7.5"],
    [2.333, "2.33"],
    [7.333, "7.33"],
    [0.1 + 0.2, "0.3"],
  ])("prints %s planned hours as %s", (hours, text) => {
    expect(formatPlannedHours(hours)).toBe(text);
  });
});

describe("equipment tiles", () => {
  it("counts distinct reserved equipment, reservations ending today and due maintenance apart from inspections", () => {
    const reservations = [
      { equipment_id: 4, end_date: TODAY },
      { equipment_id: 4, end_date: "2026-12-20" },
      { equipment_id: 9, end_date: "2026-12-15" },
    ];
    const maintenance = [
      { service_item: "Annual inspection", is_due: true },
      { service_item: "INSPECTION", is_due: true },
      { service_item: "Oil change", is_due: true },
      { service_item: "Blade inspection", is_due: false },
      { service_item: "Filter", is_due: false },
    ];
    expect(tileValues(equipmentTiles(reservations, maintenance, TODAY))).toEqual({
      "Active / Upcoming": "2",
      "Ending Today": "1",
      "Maintenance Due": "1",
      "Inspection Due": "2",
    });
    expect(equipmentTiles(undefined, undefined, TODAY).map((tile) => tile.value)).toEqual(["0", "0", "0", "0"]);
  });
});

describe("calendar rows", () => {
  it("joins the start time and project, and marks completed events", () => {
    const agenda = {
      calendar_events: [
        { id: 1, title: "Walkthrough", start_time: "09:00", project_name: "Deck", is_completed: true },
        { id: 2, title: "Call", start_time: null, project_name: null, is_completed: false },
      ],
    } as unknown as CalendarRange;
    expect(calendarRows(agenda).map(({ subtitle, tone, to }) => ({ subtitle, tone, to }))).toEqual([
      { subtitle: "09:00 · Deck", tone: "complete", to: "/app/calendar" },
      { subtitle: "", tone: null, to: "/app/calendar" },
    ]);
  });
});

describe("command center priorities", () => {
  const item = (id: number, section: string, due_on: string | null = null, description: string | null = null) => ({
    id,
    section,
    title: `Item ${id}`,
    due_on,
    description,
  });

  it("shows the first six focus items and counts the waiting ones", () => {
    const items = [
      ...Array.from({ length: 9 }, (_, index) => item(index + 1, "today")),
      item(20, "waiting"),
      item(21, "waiting"),
      item(22, "later"),
    ];
    const { tiles, rows } = commandCenterPriorities(items, "en-US");
    expect(tileValues(tiles)).toEqual({ Focus: "6", Waiting: "2" });
    expect(rows.map((row) => row.key)).toEqual(["1", "2", "3", "4", "5", "6"]);
  });

  it.each([
    [null, null, "Focus"],
    ["2026-12-05", null, "Focus · Due Dec 5"],
    ["2026-01-31", "Call the inspector", "Focus · Due Jan 31 · Call the inspector"],
    [null, "", "Focus"],
  ])("due %s and description %s give %s", (due, description, subtitle) => {
    expect(commandCenterPriorities([item(1, "today", due, description)], "en-US").rows[0].subtitle).toBe(subtitle);
  });
});

describe("largest remaining estimate", () => {
  const projects = [
    { id: 1, name: "Barn" },
    { id: 2, name: "Deck" },
    { id: 3, name: "Kitchen" },
  ];
  const task = (project_id: number | null, estimated_hours: number | string | null, extra: object = {}) => ({
    project_id,
    category: "project_tasks",
    is_completed: false,
    estimated_hours,
    ...extra,
  });

  it.each([
    ["the first of two equal projects", [task(2, 10), task(3, 4), task(3, 6)], "Deck: 10 hrs"],
    ["a strictly larger later project", [task(1, 5), task(3, "5.5")], "Kitchen: 5.5 hrs"],
    ["12.25 hours rounded up at the half", [task(1, 12.25)], "Barn: 12.3 hrs"],
    ["12.5 hours", [task(1, "12.5")], "Barn: 12.5 hrs"],
    ["40 hours", [task(1, 40)], "Barn: 40 hrs"],
    [
      "only open tasks of a project",
      [task(1, 50, { is_completed: true }), task(1, 50, { category: "notes" }), task(null, 90), task(1, null), task(1, 3)],
      "Barn: 3 hrs",
    ],
    ["nothing open", [task(1, 0), task(2, null)], "Unavailable"],
    ["a project not in the list", [task(99, 8)], "Unavailable"],
    ["stored hours beyond what a task may hold", [task(1, 1e308), task(1, 1e308), task(2, 2)], "Deck: 2 hrs"],
  ])("names %s", (_case, items, text) => {
    expect(largestRemainingEstimate(projects, items)).toBe(text);
  });

  it("makes the labour tiles, with fallbacks while the reads are missing", () => {
    const tiles = laborTiles(
      summary({
        estimate_intelligence: { items: [{ title: "Average Labor Accuracy", value: "92%" }] },
        upcoming_risks: { items: [{ title: "No Estimates on Deck" }, { title: "Has no estimates yet" }, { title: "Late" }] },
      }),
      projects,
      [task(2, 8)],
    );
    expect(tileValues(tiles)).toEqual({
      "Average Labor Accuracy": "92%",
      "Projects Missing Estimates": "2",
      "Largest Remaining Estimate": "Deck: 8 hrs",
    });
    expect(laborTiles(undefined, undefined, undefined).map((tile) => tile.value)).toEqual(["Unavailable", "0", "Unavailable"]);
  });
});

describe("risk rows", () => {
  it("shows the first eight, following only in-app addresses", () => {
    const risk = (id: number, url?: string | null) => ({
      id,
      title: `Risk ${id}`,
      subtitle: "Deck",
      value: "3 days late",
      business_name: "North",
      tone: "danger",
      url,
    });
    const rows = riskRows(
      summary({
        upcoming_risks: {
          items: [
            risk(1, "/app/projects?projectId=2"),
            risk(2),
            risk(3, "https://evil.example/"),
            risk(4, "//evil.example"),
            ...[5, 6, 7, 8, 9].map((id) => risk(id)),
          ],
        },
      }),
    );
    expect(rows).toHaveLength(8);
    expect(rows.slice(0, 4).map((row) => row.to)).toEqual([
      "/app/projects?projectId=2",
      "/app/intelligence",
      "/app/intelligence",
      "/app/intelligence",
    ]);
    expect(rows[0]).toMatchObject({ subtitle: "Deck · 3 days late · North", tone: "danger" });
  });
});
