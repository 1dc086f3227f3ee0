import { hitTestCalendarTarget, readDropTarget } from "./dropTarget";

/** A week row with day cells, day-view drop zones and a bar overlay, as the views draw them. */
function fixture() {
  document.body.innerHTML = `
    <div data-calendar-date="2026-03-10" id="cell"><button id="chip">Chip</button></div>
    <div data-calendar-date="not-a-date" id="bad-cell"><span id="in-bad-cell"></span></div>
    <div data-calendar-drop-date="2026-03-11" data-calendar-drop-kind="time" data-calendar-drop-time="10:00"><p id="slot">10 AM</p></div>
    <div data-calendar-drop-date="2026-03-11" data-calendar-drop-kind="time" id="slot-without-time"></div>
    <div data-calendar-drop-date="2026-03-11" data-calendar-drop-kind="all-day"><span id="all-day"></span></div>
    <div data-calendar-drop-date="2026-03-11" data-calendar-drop-kind="date" id="tasks"></div>
    <div data-calendar-drop-date="2026-3-11" id="bad-zone"></div>
    <div data-calendar-week-dates="2026-03-08,2026-03-09,2026-03-10,2026-03-11,2026-03-12,2026-03-13,2026-03-14" id="overlay">
      <div id="bar"><button id="bar-handle"></button></div>
    </div>
    <div data-calendar-week-dates="" id="empty-overlay"><span id="in-empty-overlay"></span></div>
    <p id="outside"></p>`;
  const overlay = document.getElementById("overlay")!;
  overlay.getBoundingClientRect = () => ({
    left: 100,
    right: 800,
    width: 700,
    top: 0,
    bottom: 40,
    height: 40,
    x: 100,
    y: 0,
    toJSON: () => ({}),
  });
  const empty = document.getElementById("empty-overlay")!;
  empty.getBoundingClientRect = () => ({
    left: 0,
    right: 0,
    width: 0,
    top: 0,
    bottom: 0,
    height: 0,
    x: 0,
    y: 0,
    toJSON: () => ({}),
  });
}

const byId = (id: string) => document.getElementById(id);

describe("readDropTarget", () => {
  beforeEach(fixture);

  it.each([
    ["a chip in a day cell", "chip", { date: "2026-03-10" }],
    ["a day cell itself", "cell", { date: "2026-03-10" }],
    ["a start-time zone", "slot", { date: "2026-03-11", startTime: "10:00" }],
    ["a time zone without its time", "slot-without-time", { date: "2026-03-11" }],
    ["the all-day row", "all-day", { date: "2026-03-11", allDay: true }],
    ["the task zone of the day view", "tasks", { date: "2026-03-11" }],
    ["a cell with a broken date", "in-bad-cell", null],
    ["a zone with a broken date", "bad-zone", null],
    ["an element outside every target", "outside", null],
  ])("%s", (_name, id, want) => {
    expect(readDropTarget(byId(id))).toEqual(want);
  });

  it("answers nothing without an element", () => {
    expect(readDropTarget(null)).toBeNull();
  });
});

describe("hitTestCalendarTarget", () => {
  let under: Element | null = null;
  beforeEach(() => {
    fixture();
    document.elementFromPoint = () => under;
  });

  it("reads the element under the position", () => {
    under = byId("slot");
    expect(hitTestCalendarTarget(5, 5)).toEqual({ date: "2026-03-11", startTime: "10:00" });
    under = null;
    expect(hitTestCalendarTarget(5, 5)).toBeNull();
  });

  it.each([
    [100, "2026-03-08"],
    [199.9, "2026-03-08"],
    [200, "2026-03-09"],
    [450, "2026-03-11"],
    [799, "2026-03-14"],
  ])("resolves a bar at x=%d to the column under the pointer", (x, date) => {
    under = byId("bar-handle");
    expect(hitTestCalendarTarget(x, 10)).toEqual({ date });
  });

  it.each([
    ["left of the row", "bar", 99],
    ["at the row's right edge", "bar", 800],
    ["an overlay without width", "in-empty-overlay", 0],
    ["no overlay at all", "outside", 300],
  ])("answers nothing %s", (_name, id, x) => {
    under = byId(id);
    expect(hitTestCalendarTarget(x, 10)).toBeNull();
  });
});
