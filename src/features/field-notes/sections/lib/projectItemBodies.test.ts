// @vitest-environment node
import { describe, expect, it } from "vitest";
import { makeItem, makeProject } from "@/features/field-notes/lib/testRecords";
import { createItemBody, editDraftsOf, editItemBody, undoDeleteBody, EMPTY_PROJECT_ITEM_DRAFT } from "./projectItemBodies";

describe("item request bodies", () => {
  const project = makeProject({ id: 7, business_id: 3, name: "Kitchen" });
  const draft = {
    ...EMPTY_PROJECT_ITEM_DRAFT,
    project_id: 7,
    title: "  Hang cabinets ",
    notes: " ",
    estimated_hours: "2.5",
    actual_hours: "-1",
    item_date: "2026-12-20",
    item_time: "09:30",
  };

  it.each([
    ["project_tasks", { estimated_hours: 2.5, actual_hours: null, item_date: null, item_time: null }],
    ["materials", { estimated_hours: null, actual_hours: null, item_date: null, item_time: null }],
    ["timeline", { estimated_hours: null, actual_hours: null, item_date: "2026-12-20", item_time: "09:30" }],
  ])("creates a %s item with the fields of its category", (category, expected) => {
    expect(createItemBody(project, { ...draft, category })).toEqual({
      business_id: 3,
      project_id: 7,
      project_name: "Kitchen",
      category,
      title: "Hang cabinets",
      notes: null,
      ...expected,
    });
  });

  it("edits a task with its status, predecessor and manual dates, and keeps other categories' dates", () => {
    const task = makeItem({ id: 4, category: "project_tasks", estimated_hours: "3", is_completed: true, item_time: null });
    const drafts = {
      ...editDraftsOf(task),
      title: " Tile ",
      predecessor_id: "2",
      manual_finish: "2026-12-22",
      actual_hours: "4.25",
    };
    expect(editDraftsOf(task)).toMatchObject({ estimated_hours: "3", task_status: "completed", predecessor_id: "" });
    expect(editItemBody(task, drafts)).toEqual({
      title: "Tile",
      notes: null,
      estimated_hours: 3,
      actual_hours: 4.25,
      task_status: "completed",
      predecessor_id: 2,
      manual_start: null,
      manual_finish: "2026-12-22",
      scheduling_mode: "manual",
      item_date: null,
      item_time: null,
    });
    const material = makeItem({
      id: 5,
      category: "materials",
      item_date: "2026-12-01",
      item_time: "08:00:00",
      estimated_hours: 2,
    });
    expect(editItemBody(material, { ...editDraftsOf(material), item_date: "" })).toMatchObject({
      estimated_hours: null,
      scheduling_mode: "automatic",
      item_date: "2026-12-01",
      item_time: "08:00:00",
    });
    const timeline = makeItem({ id: 6, category: "timeline", item_date: "2026-12-01", item_time: "08:00:00" });
    expect(editDraftsOf(timeline).item_time).toBe("08:00");
    expect(editItemBody(timeline, { ...editDraftsOf(timeline), item_time: "" })).toMatchObject({
      item_date: "2026-12-01",
      item_time: null,
    });
  });

  it("brings a deleted item back as a plain new record", () => {
    const item = makeItem({
      id: 9,
      project_id: 7,
      project_name: "Kitchen",
      estimated_hours: "1.5",
      is_completed: true,
      task_status: "waiting",
      predecessor_id: 3,
      manual_start: "2026-12-02",
      apple_event_id: "google:evt",
    });
    expect(undoDeleteBody(item)).toEqual({
      business_id: 2,
      project_id: 7,
      project_name: "Kitchen",
      category: "project_tasks",
      title: "Item 9",
      notes: null,
      estimated_hours: 1.5,
      actual_hours: null,
      is_completed: true,
      item_date: null,
      item_time: null,
    });
  });
});

describe("edit drafts of hours", () => {
  it.each([
    ["1.75", "1.75"],
    [2.25, "2.25"],
    [3, "3"],
    [null, ""],
  ])("start from %j exactly as %j, so a quarter-hour value saves unchanged", (stored, draft) => {
    const task = makeItem({ id: 1, estimated_hours: stored, actual_hours: stored });
    const drafts = editDraftsOf(task);
    expect([drafts.estimated_hours, drafts.actual_hours]).toEqual([draft, draft]);
    expect(editItemBody(task, drafts).estimated_hours).toBe(stored === null ? null : Number(stored));
  });
});
