// @vitest-environment node
import { calendarPageReducer, type CalendarPageAction, type CalendarPageState } from "./calendarPageState";

// A month view around Tuesday 10 March 2026 shows 23 February to 5 April.
const base: CalendarPageState = { selectedDate: "2026-03-10", cursorDate: "2026-03-10", saveError: "Refused.", warning: null };

describe("the calendar page's dates", () => {
  it.each<[string, CalendarPageState, CalendarPageAction, Partial<CalendarPageState>]>([
    [
      "a day inside the shown month is selected and the month stays",
      base,
      { type: "show", date: "2026-04-02", view: "month", move: "whenOutside" },
      { selectedDate: "2026-04-02", cursorDate: "2026-03-10" },
    ],
    [
      "a day beyond the shown month brings its month",
      base,
      { type: "show", date: "2026-04-07", view: "month", move: "whenOutside" },
      { selectedDate: "2026-04-07", cursorDate: "2026-04-07" },
    ],
    [
      "in the day view any other day is shown",
      base,
      { type: "show", date: "2026-03-11", view: "day", move: "whenOutside" },
      { selectedDate: "2026-03-11", cursorDate: "2026-03-11" },
    ],
    [
      "a created event's day is always shown",
      base,
      { type: "show", date: "2026-03-12", view: "month", move: "always" },
      { selectedDate: "2026-03-12", cursorDate: "2026-03-12" },
    ],
    [
      "a duplicate keeps the view where it is",
      base,
      { type: "show", date: "2026-06-01", view: "month", move: "never", clearSaveError: true },
      { selectedDate: "2026-06-01", saveError: null },
    ],
    [
      "opening an editor clears the save error",
      base,
      { type: "show", date: "2026-03-10", view: "week", move: "whenOutside", clearSaveError: true },
      { saveError: null },
    ],
    [
      "a click selects a day without moving the view",
      base,
      { type: "select", date: "2026-05-01" },
      { selectedDate: "2026-05-01" },
    ],
    [
      "the day view is built around the selected day",
      { ...base, selectedDate: "2026-03-20" },
      { type: "switchView", view: "day" },
      { cursorDate: "2026-03-20" },
    ],
    ["another view keeps its date", { ...base, selectedDate: "2026-03-20" }, { type: "switchView", view: "week" }, {}],
    ["a step moves the view a month", base, { type: "step", view: "month", steps: -1 }, { cursorDate: "2026-02-10" }],
    [
      "a new today carries the dates that were today",
      base,
      { type: "todayMoved", previous: "2026-03-10", today: "2026-03-11" },
      { selectedDate: "2026-03-11", cursorDate: "2026-03-11" },
    ],
    [
      "a new today leaves a chosen date",
      { ...base, selectedDate: "2026-03-20" },
      { type: "todayMoved", previous: "2026-03-10", today: "2026-03-11" },
      { cursorDate: "2026-03-11" },
    ],
  ])("%s", (_case, state, action, changed) => {
    expect(calendarPageReducer(state, action)).toEqual({ ...state, ...changed });
  });
});
