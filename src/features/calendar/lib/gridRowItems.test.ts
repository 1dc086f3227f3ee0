// @vitest-environment node
import { makeEvent, makeFollowUp, makeRange } from "../testing/calendarFixtures";
import { datesBetween } from "./calendarDates";
import { gridRowItems } from "./gridRowItems";

const rows = [datesBetween("2026-03-08", "2026-03-14"), datesBetween("2026-03-15", "2026-03-21")];

describe("gridRowItems", () => {
  const events = [
    makeEvent({ id: 5, start_date: "2026-03-10" }),
    makeEvent({ id: 2, start_date: "2026-03-10" }),
    makeEvent({ id: 3, start_date: "2026-03-13", end_date: "2026-03-16" }),
    makeEvent({ id: 4, start_date: "2026-03-18", end_date: "2026-03-17" }),
    makeEvent({ id: 6, start_date: "2026-03-21" }),
    makeEvent({ id: 7, start_date: "2026-03-30" }),
  ];
  const followUps = [makeFollowUp({ lead_id: 9, due_on: "2026-03-15" }), makeFollowUp({ lead_id: 8, due_on: "2026-03-10" })];
  const layout = gridRowItems(makeRange({ calendar_events: events, lead_follow_ups: followUps }), rows);

  it("puts each single-day event and follow-up in its day's cell, in the answer's order", () => {
    const cells = layout.flatMap((row, index) =>
      row.dayItems.map(({ events: shown, leads }, column) => [
        rows[index][column],
        shown.map((event) => event.id),
        leads.map((followUp) => followUp.lead_id),
      ]),
    );
    expect(cells.filter(([, shown, leads]) => shown.length + leads.length > 0)).toEqual([
      ["2026-03-10", [5, 2], [8]],
      ["2026-03-15", [], [9]],
      ["2026-03-21", [6], []],
    ]);
  });

  it("lays multi-day events out as bars of each row, and shows an event that ends before it starts nowhere", () => {
    expect(layout.map((row) => row.eventBars.map((bar) => `${bar.event.id}:${bar.start}..${bar.finish}`))).toEqual([
      ["3:2026-03-13..2026-03-14"],
      ["3:2026-03-15..2026-03-16"],
    ]);
  });

  it("gives empty cells without an answer", () => {
    expect(gridRowItems(undefined, rows).every((row) => row.eventBars.length === 0)).toBe(true);
    expect(gridRowItems(undefined, rows)[0].dayItems[3]).toEqual({ events: [], leads: [] });
  });
});
