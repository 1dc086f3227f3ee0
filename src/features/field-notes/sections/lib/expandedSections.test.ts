// @vitest-environment node
import { describe, expect, it } from "vitest";
import {
  PROJECT_SECTION_ACCORDION_KEY,
  isSectionExpanded,
  readExpandedSections,
  toggleExpandedSection,
  withExpandedSection,
  writeExpandedSections,
} from "./expandedSections";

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
