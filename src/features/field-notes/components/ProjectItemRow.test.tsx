import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { ProjectItem } from "@/records/projects";
import { makeItem } from "../lib/testRecords";
import { ProjectItemRow } from "./ProjectItemRow";
import type { ReorderHandles } from "./ReorderableProjectList";

const reorder = {
  canMoveUp: false,
  canMoveDown: true,
  isDragging: false,
  onMove: vi.fn(),
  dragHandleProps: {},
} as unknown as ReorderHandles;

function renderRow(item: ProjectItem, onSave = vi.fn(async () => {})) {
  render(
    <ProjectItemRow
      item={item}
      onToggleComplete={vi.fn()}
      onSave={onSave}
      onDelete={vi.fn()}
      taskAverages={new Map([["frame walls", 6]])}
      projectTasks={[item, makeItem({ id: 2, title: "Pour footing" })]}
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
    const onSave = renderRow(
      makeItem({ id: 1, title: "Frame walls" }),
      vi.fn().mockRejectedValue(new Error("Someone else changed this item.")),
    );
    fireEvent.click(screen.getByRole("button", { name: "Edit project item hours" }));
    expect(screen.getByText("Historical average: 6 hrs")).toBeInTheDocument();
    fireEvent.change(screen.getByRole("textbox", { name: "Project item title" }), { target: { value: "Frame walls twice" } });
    fireEvent.change(screen.getByRole("combobox", { name: "Predecessor" }), { target: { value: "2" } });
    fireEvent.click(screen.getByRole("button", { name: "Save project item" }));
    expect(onSave).toHaveBeenCalledWith(
      expect.objectContaining({ title: "Frame walls twice", predecessor_id: 2, scheduling_mode: "automatic" }),
    );
    expect(await screen.findByText("Someone else changed this item.")).toBeInTheDocument();
    await waitFor(() => expect(screen.getByRole("textbox", { name: "Project item title" })).toHaveValue("Frame walls twice"));
  });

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
