// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { ProjectSection } from "@/records/projects";
import { markDeletedItemCleanup } from "../calendar-sync/lib/markDeletedItemCleanup";
import { indexProjectSections, mergeSectionOrder, projectSectionCategories, sectionEntryId } from "./projectSections";
import { makeItem } from "./testRecords";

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

describe("a deleted item's calendar clean-up", () => {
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
