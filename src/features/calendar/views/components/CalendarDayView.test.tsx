import { render, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { CalendarEvent } from "@/records/calendar";
import { makeEvent, makeRange, makeTask } from "@/features/calendar/testing/calendarFixtures";
import { CalendarDayView } from "./CalendarDayView";
import type { CalendarViewProps } from "./calendarViewProps";

const noop = () => {};
const DAY = "2026-03-10";

function renderDay(data: CalendarViewProps["data"]) {
  return render(
    <CalendarDayView
      day={DAY}
      data={data}
      draggedEvent={null}
      draggedProjectTask={null}
      projectTaskResizePreview={null}
      unlockingProjectTaskIds={new Set()}
      schedulingProjectTaskIds={new Set()}
      onCreateEvent={noop}
      onEditEvent={noop}
      onOpenProjectTask={noop}
    />,
  );
}

const section = (title: string) => screen.getByRole("heading", { name: title }).closest("section") as HTMLElement;
const itemsOf = (title: string) => within(section(title)).queryAllByRole("listitem");

// A timed event, titled by its start time.
const timedEvent = (id: number, start_time: string | null): CalendarEvent =>
  makeEvent({ id, title: `At ${start_time ?? "no time"}`, all_day: false, start_time, end_time: null });
const minuteTime = (minutes: number) =>
  `${String(Math.floor(minutes / 60)).padStart(2, "0")}:${String(minutes % 60).padStart(2, "0")}`;

describe("day view", () => {
  it("lists a quiet day whole: all-day in the answer's order, timed by start time (none first), then the tasks", () => {
    renderDay(
      makeRange({
        calendar_events: [
          timedEvent(1, "14:00"),
          makeEvent({ id: 2, title: "Inspection" }),
          timedEvent(3, null),
          makeEvent({ id: 4, title: "Holiday", start_date: "2026-03-09", end_date: "2026-03-11" }),
          timedEvent(5, "08:30"),
          makeEvent({ id: 6, title: "Next day", start_date: "2026-03-11" }),
        ],
        project_tasks: [makeTask({ id: 100, title: "Framing" }), makeTask({ id: 101, title: "Weekend", work_days: [0, 6] })],
      }),
    );
    expect(itemsOf("All Day").map((item) => item.textContent)).toEqual([
      expect.stringContaining("Inspection"),
      expect.stringContaining("Holiday"),
    ]);
    expect(itemsOf("Timed").map((item) => within(item).getByText(/^At /).textContent)).toEqual([
      "At no time",
      "At 08:30",
      "At 14:00",
    ]);
    expect(itemsOf("Project Tasks")).toHaveLength(1);
    expect(itemsOf("Project Tasks")[0]).toHaveTextContent("Framing");
  });

  it("draws a window of a crowded day's cards in every section, each telling its place, and every start-time drop zone", () => {
    const allDay = Array.from({ length: 400 }, (_, index) => makeEvent({ id: index + 1, title: `All day ${index + 1}` }));
    const timed = Array.from({ length: 300 }, (_, index) => timedEvent(1000 + index, minuteTime(9 * 60 - index)));
    const tasks = Array.from({ length: 300 }, (_, index) => makeTask({ id: 5000 + index, title: `Task ${index + 1}` }));
    const { container } = renderDay(makeRange({ calendar_events: [...allDay, ...timed], project_tasks: tasks }));

    // The test document lays nothing out (every card measures 0 px), so a window holds more cards than a browser's.
    for (const [title, count] of [
      ["All Day", 400],
      ["Timed", 300],
      ["Project Tasks", 300],
    ] as const) {
      const drawn = itemsOf(title);
      expect(drawn.length, title).toBeGreaterThan(3);
      expect(drawn.length, title).toBeLessThan(150);
      expect(drawn[0].getAttribute("aria-setsize")).toBe(String(count));
      expect(drawn.map((item) => item.getAttribute("aria-posinset")).slice(0, 3)).toEqual(["1", "2", "3"]);
    }
    expect(within(itemsOf("Timed")[0]).getByText("At 04:01")).toBeTruthy();
    expect(container.querySelectorAll('[data-calendar-drop-kind="time"]')).toHaveLength(11);
    expect(container.querySelectorAll('[data-calendar-drop-kind="all-day"]')).toHaveLength(1);
  });
});
