// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { ProjectSection } from "@/records/projects";
import {
  PROJECT_SECTION_ACCORDION_KEY,
  isSectionExpanded,
  readExpandedSections,
  toggleExpandedSection,
  withExpandedSection,
  writeExpandedSections,
} from "../sections/lib/expandedSections";
import { markDeletedItemCleanup } from "./markDeletedItemCleanup";
import {
  createItemBody,
  editDraftsOf,
  editItemBody,
  undoDeleteBody,
  EMPTY_PROJECT_ITEM_DRAFT,
} from "../sections/lib/projectItemBodies";
import { indexProjectSections, mergeSectionOrder, projectSectionCategories, sectionEntryId } from "./projectSections";
import { makeItem, makeProject } from "./testRecords";

const section = (fields: Partial<ProjectSection> & Pick<ProjectSection, "id" | "category">): ProjectSection => ({
  project_id: 7,
  project_name: "Kitchen",
  title: fields.category,
  is_visible: true,
  position: 0,
  ...fields,
});

function categoriesOf(
  projectId: number,
  isContract: boolean,
  sections: ProjectSection[],
  focusedTaskProjectId: number | null = null,
) {
  return projectSectionCategories(projectId, isContract, {
    sections,
    sectionIndex: indexProjectSections(sections),
    focusedTaskProjectId,
  }).map((category) => category.id);
}

describe("section categories of a project", () => {
  it.each([
    ["a service project by default", false, [], null, ["project_tasks", "materials", "equipment"]],
    ["a contract project", true, [], null, ["timeline"]],
    ["a contract project whose task the address focuses", true, [], 7, ["project_tasks", "timeline"]],
    ["another project's focused task", true, [], 8, ["timeline"]],
    [
      "stored places, ties in list order, custom sections after",
      false,
      [
        section({ id: 1, category: "custom_b", position: 1 }),
        section({ id: 2, category: "equipment", position: 0 }),
        section({ id: 3, category: "custom_a", position: 5 }),
      ],
      null,
      ["project_tasks", "equipment", "materials", "custom_b", "custom_a"],
    ],
    [
      "another project's sections",
      false,
      [section({ id: 1, category: "custom_x", project_id: 9 })],
      null,
      ["project_tasks", "materials", "equipment"],
    ],
  ])("%s", (_name, isContract, sections, focused, expected) => {
    expect(categoriesOf(7, isContract, sections, focused)).toEqual(expected);
  });

  it("labels custom sections by their title and gives list ids that never collide", () => {
    const sections = [section({ id: 11, category: "custom_punch", title: "Punch List" })];
    const categories = projectSectionCategories(7, false, {
      sections,
      sectionIndex: indexProjectSections(sections),
      focusedTaskProjectId: null,
    });
    expect(categories.map((category) => category.id)).toEqual(["project_tasks", "custom_punch", "materials", "equipment"]);
    expect(categories[1]).toMatchObject({ id: "custom_punch", label: "Punch List", createLabel: "Add Item" });
    expect(
      ["project_tasks", "materials", "equipment", "timeline"].map((category) => sectionEntryId(category, undefined)),
    ).toEqual([-1, -2, -3, -4]);
    expect(sectionEntryId("custom_punch", sections[0])).toBe(11);
    expect(sectionEntryId("materials", section({ id: 12, category: "materials" }))).toBe(-2);
  });

  it("keeps hidden sections in their slots when the shown ones are reordered", () => {
    const all = ["project_tasks", "materials", "equipment", "custom_a"];
    expect(mergeSectionOrder(all, new Set(["materials"]), ["custom_a", "project_tasks", "equipment"])).toEqual([
      "custom_a",
      "materials",
      "project_tasks",
      "equipment",
    ]);
    expect(mergeSectionOrder(all, new Set(), ["equipment", "materials", "project_tasks", "custom_a"])).toEqual([
      "equipment",
      "materials",
      "project_tasks",
      "custom_a",
    ]);
  });
});

describe("open sections", () => {
  const storage = (value: string | null, failing = false) => ({
    getItem: (key: string) => {
      if (failing) throw new Error("blocked");
      return key === PROJECT_SECTION_ACCORDION_KEY ? value : null;
    },
  });

  it.each([
    ["nothing stored", null, ["project_tasks"]],
    ["no valid JSON", "{oops", ["project_tasks"]],
    ["not a list", '{"a":1}', ["project_tasks"]],
    ["a stored list", '["7:materials","timeline",3]', ["7:materials", "timeline"]],
  ])("reads %s", (_name, value, expected) => {
    expect([...readExpandedSections(storage(value))]).toEqual(expected);
  });

  it("reads an unreadable storage as the default and survives a failing write", () => {
    expect([...readExpandedSections(storage(null, true))]).toEqual(["project_tasks"]);
    expect(() =>
      writeExpandedSections(new Set(["x"]), {
        setItem: () => {
          throw new Error("full");
        },
      }),
    ).not.toThrow();
  });

  it("collapsing tasks in one project drops the bare entry, so other projects' tasks close too", () => {
    const start = new Set(["project_tasks"]);
    expect(isSectionExpanded(start, 7, "project_tasks") && isSectionExpanded(start, 8, "project_tasks")).toBe(true);
    const collapsed = toggleExpandedSection(start, 7, "project_tasks");
    expect([...collapsed]).toEqual([]);
    expect(isSectionExpanded(collapsed, 8, "project_tasks")).toBe(false);
    const reopened = toggleExpandedSection(collapsed, 8, "project_tasks");
    expect([...reopened]).toEqual(["8:project_tasks"]);
    expect(isSectionExpanded(reopened, 7, "project_tasks")).toBe(false);
    expect([...withExpandedSection(reopened, 8, "project_tasks")]).toEqual(["8:project_tasks"]);
    expect([...withExpandedSection(reopened, 8, "timeline")]).toEqual(["8:project_tasks", "8:timeline"]);
  });
});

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

  it("marks a linked item's event for removal and leaves other state alone", () => {
    const linked = makeItem({
      id: 9,
      title: "Pour",
      apple_event_id: "google:e1",
      apple_calendar_id: "google:primary",
      scheduled_start: "2026-12-03",
    });
    const marked = JSON.parse(markDeletedItemCleanup('{"destination":"google:primary"}', linked)!);
    expect(marked).toEqual({
      destination: "google:primary",
      "deleted_item:9": {
        date: "2026-12-03",
        externalEventId: "google:e1",
        calendarId: "google:primary",
        error: null,
        title: "Pour",
      },
    });
    expect(JSON.parse(markDeletedItemCleanup("not json", linked)!)).toHaveProperty("deleted_item:9");
    expect(markDeletedItemCleanup("{}", makeItem({ id: 1 }))).toBe("{}");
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
