// @vitest-environment node
import { makeEvent, makeFollowUp, makeRange, makeTask } from "../testing/calendarFixtures";
import { buildDailyAgenda } from "./dailyAgenda";

describe("buildDailyAgenda", () => {
  const range = makeRange({
    calendar_events: [
      makeEvent({ id: 1, title: "Site walk", start_date: "2026-03-09", end_date: "2026-03-11" }),
      makeEvent({ id: 2, title: "Standup", all_day: false, start_time: "09:00", end_time: "09:30", start_date: "2026-03-10" }),
      makeEvent({
        id: 3,
        title: "Weekly",
        notes: "Bring plans",
        start_date: "2026-03-10",
        occurrence: { is_recurring: true, occurrence_id: "3:2026-03-10", start_date: "2026-03-10" },
      }),
      makeEvent({ id: 4, start_date: "2026-03-12" }),
    ],
    project_tasks: [makeTask({ id: 100 }), makeTask({ id: 101, scheduled_start: "2026-03-11" })],
    lead_follow_ups: [
      makeFollowUp({ lead_id: 50, display_color: "#123456" }),
      makeFollowUp({ lead_id: 51, due_on: "2026-03-11" }),
    ],
  });

  it("lists events, then task workdays, then follow-ups, with their keys, groups and subtitles", () => {
    expect(buildDailyAgenda(range, "2026-03-10").map(({ key, group, title, subtitle }) => [key, group, title, subtitle])).toEqual(
      [
        ["calendar-1", "Calendar", "Site walk", "All day"],
        ["calendar-2", "Calendar", "Standup", "9:00 AM - 9:30 AM"],
        ["calendar-3:2026-03-10", "Calendar Series", "Weekly", "Bring plans"],
        ["task-100", "Project Task", "Kitchen: Framing", "in progress"],
        ["lead-50", "Lead Follow-Up", "Call back", undefined],
      ],
    );
  });

  it("carries the lead's colour and id, and shows a timed event without times as Timed", () => {
    const lead = buildDailyAgenda(range, "2026-03-10").at(-1);
    expect(lead).toMatchObject({ kind: "lead", displayColor: "#123456", id: 50 });
    const untimed = makeRange({ calendar_events: [makeEvent({ all_day: false, start_time: null })] });
    expect(buildDailyAgenda(untimed, "2026-03-10")[0].subtitle).toBe("Timed");
  });

  it("is empty without a range or without items", () => {
    expect(buildDailyAgenda(undefined, "2026-03-10")).toEqual([]);
    expect(buildDailyAgenda(range, "2026-03-15")).toEqual([]);
  });
});
