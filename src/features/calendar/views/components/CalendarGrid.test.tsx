import { render, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { datesBetween } from "@/features/calendar/lib/calendarDates";
import type { CalendarEvent } from "@/records/calendar";
import { makeEvent, makeFollowUp, makeRange } from "@/features/calendar/testing/calendarFixtures";
import { CalendarGrid, type CalendarGridProps } from "./CalendarGrid";
import { DailyAgenda } from "./DailyAgenda";
import { agendaEventEntry } from "@/features/calendar/lib/dailyAgenda";

const noop = () => {};

// The month of March 2026 as the page shows it: Sunday 1 March to Saturday 4 April.
const MONTH_DAYS = datesBetween("2026-03-01", "2026-04-04");
const WEEK_DAYS = datesBetween("2026-03-08", "2026-03-14");

function renderGrid(overrides: Partial<CalendarGridProps>) {
  const props: CalendarGridProps = {
    view: "month",
    days: MONTH_DAYS,
    cursorDate: "2026-03-10",
    selectedDate: "2026-03-10",
    today: "2026-03-10",
    data: makeRange(),
    draggedEvent: null,
    draggedProjectTask: null,
    projectTaskResizePreview: null,
    unlockingProjectTaskIds: new Set(),
    schedulingProjectTaskIds: new Set(),
    onCreateEvent: noop,
    onEditEvent: noop,
    onOpenProjectTask: noop,
    onSelectDate: noop,
    onOpenLead: noop,
    showProjectName: true,
    ...overrides,
  };
  return render(<CalendarGrid {...props} />);
}

const cellOf = (container: HTMLElement, day: string) => container.querySelector(`[data-calendar-date="${day}"]`) as HTMLElement;

const singleDayEvents = (count: number, day = "2026-03-10") =>
  Array.from({ length: count }, (_, index) => makeEvent({ id: index + 1, start_date: day }));

describe("a crowded day cell", () => {
  it.each([
    { name: "month: two events, two follow-ups", view: "month", events: 2, followUps: 2, chips: 2, leads: 1, more: "+1 more" },
    { name: "month: forty events", view: "month", events: 40, followUps: 3, chips: 3, leads: 0, more: "+40 more" },
    { name: "month: exactly the limit", view: "month", events: 3, followUps: 0, chips: 3, leads: 0, more: null },
    { name: "week: six events", view: "week", events: 6, followUps: 0, chips: 5, leads: 0, more: "+1 more" },
  ] as const)("$name", ({ view, events, followUps, chips, leads, more }) => {
    const lead_follow_ups = Array.from({ length: followUps }, (_, index) => makeFollowUp({ lead_id: 50 + index }));
    const { container } = renderGrid({
      view,
      days: view === "month" ? MONTH_DAYS : WEEK_DAYS,
      data: makeRange({ calendar_events: singleDayEvents(events), lead_follow_ups }),
    });
    const cell = within(cellOf(container, "2026-03-10"));
    expect(cell.queryAllByText(/^Event \d+$/)).toHaveLength(chips);
    expect(cell.queryAllByText(/Call back/)).toHaveLength(leads);
    if (more) expect(cell.getByText(more)).toBeTruthy();
    else expect(cell.queryByText(/more$/)).toBeNull();
  });
});

describe("multi-day bars of a crowded row", () => {
  // Three hundred events over the same three days take three hundred lanes in the row of 8 to 14 March.
  const stacked: CalendarEvent[] = Array.from({ length: 300 }, (_, index) =>
    makeEvent({ id: index + 1, start_date: "2026-03-10", end_date: "2026-03-12" }),
  );

  it("draws only the lanes near the window, while the row keeps the room of all of them", () => {
    const { container } = renderGrid({ data: makeRange({ calendar_events: stacked }) });
    const overlay = container.querySelector('[data-calendar-week-dates^="2026-03-08"]') as HTMLElement;
    const drawn = overlay.querySelectorAll("[data-calendar-event-id]");
    expect(drawn.length).toBeGreaterThan(10);
    expect(drawn.length).toBeLessThan(100);
    // The first lanes are the first events, in order; the overlay is as high as all 300 lanes.
    expect([...drawn].slice(0, 3).map((bar) => bar.getAttribute("data-calendar-event-id"))).toEqual(["1", "2", "3"]);
    expect(overlay.style.height).toBe(`${300 * 31}px`);
    // Multi-day events never count in the cells' overflow.
    expect(within(cellOf(container, "2026-03-10")).queryByText(/more$/)).toBeNull();
  });

  it("draws every bar of a quiet row", () => {
    const { container } = renderGrid({ data: makeRange({ calendar_events: stacked.slice(0, 4) }) });
    expect(container.querySelectorAll("[data-calendar-event-id]")).toHaveLength(4);
  });
});

describe("daily agenda of a crowded day", () => {
  it("lists a bounded number of items out of hundreds", () => {
    const entries = singleDayEvents(500).map((event) => agendaEventEntry(event, "All day"));
    render(
      <DailyAgenda
        date="2026-03-10"
        agendaItems={entries}
        draggedEvent={null}
        onEditEvent={noop}
        onCreateEvent={noop}
        onOpenProjectTask={noop}
        unlockingProjectTaskIds={new Set()}
        schedulingProjectTaskIds={new Set()}
        onOpenLead={noop}
      />,
    );
    // The test document lays nothing out (every item measures 0 px), so a window holds more of them than a browser's.
    const items = screen.getAllByRole("listitem");
    expect(items.length).toBeGreaterThan(5);
    expect(items.length).toBeLessThan(150);
    expect(items[0].getAttribute("aria-setsize")).toBe("500");
    expect(within(items[0]).getByText("Event 1")).toBeTruthy();
  });
});
