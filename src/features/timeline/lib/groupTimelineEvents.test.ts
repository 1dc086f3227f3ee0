import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import type { TimelineEvent } from "../api/timelineApi";
import { groupTimelineEvents, type GroupingFormats } from "./groupTimelineEvents";

let nextId = 1;
function event(occurredAt: Date | string, fields: Partial<TimelineEvent> = {}): TimelineEvent {
  return {
    id: nextId++,
    object_type: "project",
    object_id: 1,
    object_title: "Deck",
    event_type: "update",
    category: "project_events",
    occurred_at: typeof occurredAt === "string" ? occurredAt : occurredAt.toISOString(),
    summary: "Project updated",
    ...fields,
  };
}

const formats = (): GroupingFormats => ({
  day: new Intl.DateTimeFormat("en-US", { month: "long", day: "numeric", year: "numeric" }),
  month: new Intl.DateTimeFormat("en-US", { month: "long", year: "numeric" }),
});

/** The period of an event `days` whole days before today, counted independently of the code under test. */
function expectedPeriod(days: number, mondayIndex: number, at: Date): string {
  if (days === 0) return "today";
  if (days === 1) return "yesterday";
  if (days <= mondayIndex) return "this-week";
  if (days <= mondayIndex + 7) return "last-week";
  return `${at.getFullYear()}-${String(at.getMonth() + 1).padStart(2, "0")}`;
}

const periodOf = (periods: ReturnType<typeof groupTimelineEvents>, id: number) =>
  periods.find((period) => period.days.some((day) => day.events.some((entry) => entry.id === id)))?.key;

for (const zone of ["America/New_York", "Europe/Berlin"]) {
  describe(`grouping the history in ${zone}`, () => {
    beforeAll(() => {
      vi.stubEnv("TZ", zone);
    });
    afterAll(() => {
      vi.unstubAllEnvs();
    });

    it("puts each of the last 20 days in its period, for a now on every weekday", () => {
      // 2026-06-08 is a Monday; one week of "now", early and late in the day.
      for (let weekday = 0; weekday < 7; weekday += 1) {
        for (const hour of [0, 23]) {
          const now = new Date(2026, 5, 8 + weekday, hour, 30);
          const events = Array.from({ length: 20 }, (_, days) => event(new Date(2026, 5, 8 + weekday - days, 23 - hour, 15)));
          const periods = groupTimelineEvents(events, now, formats());
          events.forEach((entry, days) => {
            expect([weekday, hour, days, periodOf(periods, entry.id)]).toEqual([
              weekday,
              hour,
              days,
              expectedPeriod(days, weekday, new Date(entry.occurred_at)),
            ]);
          });
        }
      }
    });

    it("counts whole days across the daylight-saving change", () => {
      // The Tuesday after each zone's spring change: Sunday is last week, Monday yesterday.
      const now = zone === "America/New_York" ? new Date(2026, 2, 10, 0, 10) : new Date(2026, 2, 31, 0, 10);
      const day = (back: number, hour: number) => new Date(now.getFullYear(), now.getMonth(), now.getDate() - back, hour, 5);
      const events = [
        event(day(1, 0)),
        event(day(1, 23)),
        event(day(2, 0)),
        event(day(2, 23)),
        event(day(8, 1)),
        event(day(9, 23)),
      ];
      const periods = groupTimelineEvents(events, now, formats());
      expect(events.map((entry) => periodOf(periods, entry.id))).toEqual([
        "yesterday",
        "yesterday",
        "last-week",
        "last-week",
        "last-week",
        "2026-03",
      ]);
      expect(periods.find((period) => period.key === "yesterday")?.days).toHaveLength(1);
    });

    it("labels months across a year boundary and keeps periods, days and events newest first", () => {
      const now = new Date(2026, 0, 14, 9, 0); // a Wednesday
      const december = event(new Date(2025, 11, 20, 8, 0), { category: "tasks" });
      const november = event(new Date(2025, 10, 30, 22, 0));
      const sameInstant = new Date(2026, 0, 14, 7, 0).toISOString();
      const lower = event(sameInstant);
      const higher = event(sameInstant);
      const monday = event(new Date(2026, 0, 12, 6, 0));
      const periods = groupTimelineEvents([november, lower, december, monday, higher], now, formats());
      expect(periods.map((period) => [period.key, period.label, period.count])).toEqual([
        ["today", "Today", 2],
        ["this-week", "This Week", 1],
        ["2025-12", "December 2025", 1],
        ["2025-11", "November 2025", 1],
      ]);
      expect(periods[0].days[0].events.map((entry) => entry.id)).toEqual([higher.id, lower.id]);
      expect(periods[2].days[0]).toMatchObject({ key: "2025-12-20", label: "December 20, 2025", summary: "1 task completed" });
    });
  });
}

describe("day summaries", () => {
  it.each([
    [["notes", "tasks", "tasks", "tasks"], "1 note added · 3 tasks completed"],
    [["tasks", "notes", "tasks"], "2 tasks completed · 1 note added"],
    [["documents", "documents", "equipment"], "2 documents added · 1 equipment activity"],
    [["equipment", "equipment", "financial", "financial"], "2 equipment activities · 2 financial activities"],
    [["status_changes", "project_events", "project_events"], "1 status change · 2 project events"],
    [["financial", "status_changes", "status_changes"], "1 financial activity · 2 status changes"],
  ])("%j reads %j", (categories, expected) => {
    // Newest first: the first category is the newest event of the day.
    const events = categories.map((category, index) => event(new Date(Date.UTC(2026, 5, 10, 20 - index)), { category }));
    const periods = groupTimelineEvents(events, new Date(Date.UTC(2026, 5, 10, 23)), formats());
    expect(periods.flatMap((period) => period.days.map((day) => day.summary))).toEqual([expected]);
  });
});
