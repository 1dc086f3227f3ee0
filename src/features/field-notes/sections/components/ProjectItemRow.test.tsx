import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import type { ProjectItem } from "@/records/projects";
import type { WriteOutcome } from "@/records/resourceWrite";
import { makeItem } from "@/features/field-notes/lib/testRecords";
import { ProjectItemRow } from "./ProjectItemRow";
import type { ReorderHandles } from "./ReorderableProjectList";

const SAVED = { ok: true, value: undefined } as const;

const reorder = {
  canMoveUp: false,
  canMoveDown: true,
  isDragging: false,
  onMove: vi.fn(),
  dragHandleProps: {},
} as unknown as ReorderHandles;

function renderRow(
  item: ProjectItem,
  onSave = vi.fn(async (): Promise<WriteOutcome<unknown>> => SAVED),
  projectTasks: readonly ProjectItem[] = [item, makeItem({ id: 2, title: "Pour footing" })],
) {
  render(
    <ProjectItemRow
      item={item}
      onToggleComplete={vi.fn()}
      onSave={onSave}
      onDelete={vi.fn()}
      taskAverages={new Map([["frame walls", 6]])}
      projectTasks={projectTasks}
      isSaving={false}
      reorder={reorder}
    />,
  );
  return onSave;
}

describe("ProjectItemRow", () => {
  it.each([
    [
      "a task without hours",
      makeItem({ id: 1, title: "Frame", estimated_hours: null, task_status: "in_progress" }),
      ["Est: -", "Actual: -", "In Progress"],
    ],
    [
      "a completed task without status",
      makeItem({ id: 1, estimated_hours: "2.5", is_completed: true }),
      ["Est: 2.5 hrs", "Completed"],
    ],
    ["a timeline item without date", makeItem({ id: 1, category: "timeline" }), ["Date required"]],
    [
      "a timeline item with a time",
      makeItem({ id: 1, category: "timeline", item_date: "2026-12-20", item_time: "07:30:00" }),
      [" at 07:30"],
    ],
  ])("shows %s", (_name, item, texts) => {
    renderRow(item);
    for (const text of texts) expect(document.body.textContent).toContain(text);
    expect(screen.getByRole("button", { name: `Move ${item.title} up` })).toBeDisabled();
  });

  it("shows a failed save with the row and reopens the form with what was typed", async () => {
    const user = userEvent.setup();
    const onSave = renderRow(
      makeItem({ id: 1, title: "Frame walls" }),
      vi.fn().mockResolvedValue({ ok: false, error: "Someone else changed this item." }),
    );
    fireEvent.click(screen.getByRole("button", { name: "Edit project item hours" }));
    expect(screen.getByText("Historical average: 6 hrs")).toBeInTheDocument();
    fireEvent.change(screen.getByRole("textbox", { name: "Project item title" }), { target: { value: "Frame walls twice" } });
    const predecessor = screen.getByRole("combobox", { name: "Predecessor" });
    expect(predecessor).toHaveTextContent("No predecessor");
    await user.click(predecessor);
    expect(
      within(screen.getByRole("listbox", { name: "Predecessor" }))
        .getAllByRole("option")
        .map((option) => option.textContent),
    ).toEqual(["No predecessor", "Pour footing"]);
    await user.click(screen.getByRole("option", { name: "Pour footing" }));
    fireEvent.click(screen.getByRole("button", { name: "Save project item" }));
    expect(onSave).toHaveBeenCalledWith(
      expect.objectContaining({ title: "Frame walls twice", predecessor_id: 2, scheduling_mode: "automatic" }),
    );
    expect(await screen.findByText("Someone else changed this item.")).toBeInTheDocument();
    await waitFor(() => expect(screen.getByRole("textbox", { name: "Project item title" })).toHaveValue("Frame walls twice"));
  });

  // A task's own project can hold hundreds of tasks: typing jumps far down, a click takes a drawn option.
  it.each([
    { way: "typing a title and Enter", stored: null, keys: "Task 250{Enter}", click: null, shown: "Task 250", sent: 250 },
    { way: "a click on a drawn option", stored: null, keys: null, click: "Task 004", shown: "Task 004", sent: 4 },
    { way: "a click on none", stored: 150, keys: null, click: "No predecessor", shown: "No predecessor", sent: null },
  ])(
    "offers the other 299 tasks in a list that draws only a few, chosen by $way",
    async ({ stored, keys, click, shown, sent }) => {
      const user = userEvent.setup();
      const tasks = Array.from({ length: 300 }, (_, index) =>
        makeItem({
          id: index + 1,
          title: `Task ${String(index + 1).padStart(3, "0")}`,
          predecessor_id: index === 0 ? stored : null,
        }),
      );
      const onSave = vi.fn(async (): Promise<WriteOutcome<unknown>> => SAVED);
      renderRow(tasks[0], onSave, tasks);
      await user.click(screen.getByRole("button", { name: "Edit project item hours" }));
      const predecessor = screen.getByRole("combobox", { name: "Predecessor" });
      expect(predecessor).toHaveTextContent(stored === null ? "No predecessor" : "Task 150");
      expect(screen.queryByRole("listbox", { name: "Predecessor" })).toBeNull();
      await user.click(predecessor);
      const drawn = within(screen.getByRole("listbox", { name: "Predecessor" })).getAllByRole("option");
      expect(drawn.length).toBeLessThan(60);
      if (stored === null) expect(drawn.slice(0, 2).map((option) => option.textContent)).toEqual(["No predecessor", "Task 002"]);
      else expect(screen.getByRole("option", { name: "Task 150", selected: true })).toHaveAttribute("aria-posinset", "150");
      if (keys) await user.keyboard(keys);
      if (click) await user.click(screen.getByRole("option", { name: click }));
      expect(screen.queryByRole("listbox")).toBeNull();
      expect(predecessor).toHaveTextContent(shown);
      await user.click(screen.getByRole("button", { name: "Save project item" }));
      expect(onSave).toHaveBeenCalledWith(expect.objectContaining({ predecessor_id: sent }));
    },
  );

  it.each([
    ["Estimated Hours", "1e9", "Estimated hours must be at most 10,000."],
    ["Estimated Hours", "10000.25", "Estimated hours must be at most 10,000."],
    ["Actual Hours", "1e308", "Actual hours must be at most 10,000."],
  ])("keeps the form open and sends nothing for %s of %s", (field, typed, message) => {
    const onSave = renderRow(makeItem({ id: 1, title: "Frame walls", estimated_hours: 4 }));
    fireEvent.click(screen.getByRole("button", { name: "Edit project item hours" }));
    fireEvent.change(screen.getByRole("spinbutton", { name: field }), { target: { value: typed } });
    fireEvent.click(screen.getByRole("button", { name: "Save project item" }));
    expect(screen.getByRole("alert")).toHaveTextContent(message);
    expect(onSave).not.toHaveBeenCalled();
    expect(screen.getByRole("spinbutton", { name: field })).toHaveValue(Number(typed));
  });

  it("shows a stored estimate beyond what a task may hold as none", () => {
    renderRow(makeItem({ id: 1, estimated_hours: 1e308, actual_hours: "2" }));
    expect(document.body.textContent).toContain("Est: -");
    expect(document.body.textContent).not.toMatch(/Infinity|NaN|e\+/);
  });
});
