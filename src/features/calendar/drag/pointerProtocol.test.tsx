import { act, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import type { CalendarEvent, CalendarProjectTask } from "@/records/calendar";
import { CalendarEventChip } from "../views/components/CalendarEventChips";
import { CalendarTaskCard } from "../views/components/CalendarTaskCard";
import { makeEvent, makeTask } from "../testing/calendarFixtures";
import { createDropTargetStore, DropTargetContext, useDropTargetKey } from "./dropTargetStore";
import { useEventDrag } from "./useEventDrag";
import { useTaskDrag } from "./useTaskDrag";

/** Day cells 100 px wide from x = 0: the element under x is the cell of that column. */
const DAYS = ["2026-03-08", "2026-03-09", "2026-03-10", "2026-03-11", "2026-03-12"];
function cellsFixture() {
  return (
    <div>
      {DAYS.map((day) => (
        <div key={day} data-calendar-date={day} data-testid={`cell-${day}`} />
      ))}
    </div>
  );
}
/** The drop target as the page's cells read it. */
function DropOutput() {
  return <output data-testid="drop">{useDropTargetKey() ?? "none"}</output>;
}

beforeEach(() => {
  document.elementFromPoint = (x: number) => document.querySelector(`[data-testid="cell-${DAYS[Math.floor(x / 100)]}"]`);
});

const pointer = (x: number, y = 10) => ({ clientX: x, clientY: y, button: 0, pointerId: 1 });
const moveTo = (x: number, y = 10) => act(() => void fireEvent.pointerMove(window, pointer(x, y)));
const releaseAt = (x: number, y = 10) => act(() => void fireEvent.pointerUp(window, pointer(x, y)));

function EventHarness({
  event,
  lockBusy = false,
  onDrop,
}: {
  event: CalendarEvent;
  lockBusy?: boolean;
  onDrop: (...args: unknown[]) => void;
}) {
  const [dropTargets] = useState(createDropTargetStore);
  const drag = useEventDrag({ lockBusy, dropTargets, onDrop });
  return (
    <DropTargetContext.Provider value={dropTargets}>
      {cellsFixture()}
      <CalendarEventChip
        event={event}
        isDragging={drag.draggedEvent !== null}
        onClick={() => undefined}
        onPointerStart={drag.start}
      />
      <DropOutput />
      <output data-testid="dragged">{drag.draggedEvent?.title ?? "none"}</output>
    </DropTargetContext.Provider>
  );
}

describe("event pointer protocol", () => {
  const event = makeEvent({ id: 5, title: "Pour slab", start_date: "2026-03-09" });

  it("moves nothing for a press released within the threshold", () => {
    const onDrop = vi.fn();
    render(<EventHarness event={event} onDrop={onDrop} />);
    fireEvent.pointerDown(screen.getByRole("button", { name: "Pour slab" }), pointer(150));
    moveTo(154, 13);
    expect(screen.getByTestId("dragged")).toHaveTextContent("none");
    releaseAt(154, 13);
    expect(onDrop).not.toHaveBeenCalled();
  });

  it("follows the day under the pointer once moved 6 px and drops there", () => {
    const onDrop = vi.fn();
    render(<EventHarness event={event} onDrop={onDrop} />);
    fireEvent.pointerDown(screen.getByRole("button", { name: "Pour slab" }), pointer(150));
    moveTo(156);
    expect(screen.getByTestId("dragged")).toHaveTextContent("Pour slab");
    expect(screen.getByTestId("drop")).toHaveTextContent("2026-03-09");
    moveTo(350);
    expect(screen.getByTestId("drop")).toHaveTextContent("2026-03-11");
    releaseAt(350);
    expect(onDrop).toHaveBeenCalledWith(event, { date: "2026-03-11", resize: false });
    expect(screen.getByTestId("dragged")).toHaveTextContent("none");
    expect(screen.getByTestId("drop")).toHaveTextContent("none");
  });

  it("marks a drop of the resize handle as a resize", () => {
    const onDrop = vi.fn();
    render(<EventHarness event={event} onDrop={onDrop} />);
    fireEvent.pointerDown(screen.getByRole("button", { name: "Resize event Pour slab" }), pointer(150));
    moveTo(450);
    releaseAt(450);
    expect(onDrop).toHaveBeenCalledWith(event, { date: "2026-03-12", resize: true });
  });

  it.each([
    ["Escape", () => fireEvent.keyDown(window, { key: "Escape" })],
    ["leaving the window", () => fireEvent.blur(window)],
    ["a cancelled pointer", () => fireEvent.pointerCancel(window, pointer(350))],
  ])("ends the drag without a change on %s and stops listening", (_name, cancel) => {
    const onDrop = vi.fn();
    const removed = vi.spyOn(window, "removeEventListener");
    render(<EventHarness event={event} onDrop={onDrop} />);
    fireEvent.pointerDown(screen.getByRole("button", { name: "Pour slab" }), pointer(150));
    moveTo(350);
    act(() => void cancel());
    expect(screen.getByTestId("dragged")).toHaveTextContent("none");
    expect(removed.mock.calls.map(([type]) => type)).toEqual(
      expect.arrayContaining(["pointermove", "pointerup", "pointercancel", "keydown", "blur"]),
    );
    releaseAt(350);
    expect(onDrop).not.toHaveBeenCalled();
    removed.mockRestore();
  });

  it.each([
    ["a locked event", makeEvent({ title: "Pour slab", is_schedule_locked: true }), false],
    ["a completed event", makeEvent({ title: "Pour slab", is_completed: true }), false],
    ["any event while a lock change runs", makeEvent({ title: "Pour slab" }), true],
  ])("starts nothing for %s", (_name, pressed, lockBusy) => {
    const onDrop = vi.fn();
    const added = vi.spyOn(window, "addEventListener");
    render(<EventHarness event={pressed} lockBusy={lockBusy} onDrop={onDrop} />);
    fireEvent.pointerDown(screen.getByRole("button", { name: "Pour slab" }), pointer(150));
    moveTo(350);
    releaseAt(350);
    expect(onDrop).not.toHaveBeenCalled();
    expect(added.mock.calls.map(([type]) => type)).not.toContain("pointermove");
    added.mockRestore();
  });

  it("draws no handles on a locked or completed event", () => {
    render(<EventHarness event={makeEvent({ title: "Pour slab", is_schedule_locked: true })} onDrop={vi.fn()} />);
    expect(screen.queryByRole("button", { name: /Move event|Resize event/ })).toBeNull();
  });
});

function TaskHarness({
  task,
  blocked,
  onDrop,
}: {
  task: CalendarProjectTask;
  blocked: { current: boolean };
  onDrop: (...args: unknown[]) => void;
}) {
  const [dropTargets] = useState(createDropTargetStore);
  const drag = useTaskDrag({ isBlocked: () => blocked.current, dropTargets, onDrop });
  return (
    <DropTargetContext.Provider value={dropTargets}>
      {cellsFixture()}
      <CalendarTaskCard task={task} onOpen={() => undefined} onPointerStart={drag.start} />
      <DropOutput />
      <output data-testid="preview">{drag.resizePreview?.finish ?? "none"}</output>
      <output data-testid="dragged">{drag.draggedTask?.title ?? "none"}</output>
    </DropTargetContext.Provider>
  );
}

describe("task pointer protocol", () => {
  const task = makeTask({ title: "Framing", scheduled_start: "2026-03-09", scheduled_finish: "2026-03-10" });
  const grip = () => screen.getByRole("button", { name: "Drag project task Kitchen: Framing to another date" });
  const handle = () => screen.getByRole("button", { name: "Resize project task Kitchen: Framing" });

  it("previews a resize only over days from the task's start on, and keeps going past Escape", () => {
    const onDrop = vi.fn();
    render(<TaskHarness task={task} blocked={{ current: false }} onDrop={onDrop} />);
    fireEvent.pointerDown(handle(), pointer(150));
    moveTo(50);
    expect([screen.getByTestId("preview").textContent, screen.getByTestId("drop").textContent]).toEqual(["none", "none"]);
    moveTo(450);
    expect([screen.getByTestId("preview").textContent, screen.getByTestId("drop").textContent]).toEqual([
      "2026-03-12",
      "2026-03-12",
    ]);
    fireEvent.keyDown(window, { key: "Escape" });
    fireEvent.blur(window);
    releaseAt(450);
    expect(onDrop).toHaveBeenCalledWith(task, "2026-03-12", "resize");
    expect(screen.getByTestId("preview")).toHaveTextContent("none");
  });

  it("moves the task's start to the day it is released on", () => {
    const onDrop = vi.fn();
    render(<TaskHarness task={task} blocked={{ current: false }} onDrop={onDrop} />);
    fireEvent.pointerDown(grip(), pointer(150));
    moveTo(250);
    expect([screen.getByTestId("dragged").textContent, screen.getByTestId("drop").textContent]).toEqual([
      "Framing",
      "2026-03-10",
    ]);
    releaseAt(250);
    expect(onDrop).toHaveBeenCalledWith(task, "2026-03-10", "move");
  });

  it("ends a drag whose task became blocked, and starts none for a blocked task", () => {
    const onDrop = vi.fn();
    const blocked = { current: false };
    render(<TaskHarness task={task} blocked={blocked} onDrop={onDrop} />);
    fireEvent.pointerDown(grip(), pointer(150));
    moveTo(250);
    blocked.current = true;
    moveTo(350);
    expect(screen.getByTestId("dragged")).toHaveTextContent("none");
    releaseAt(350);
    fireEvent.pointerDown(grip(), pointer(150));
    moveTo(350);
    releaseAt(350);
    expect(onDrop).not.toHaveBeenCalled();
  });
});
