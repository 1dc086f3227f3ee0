// @vitest-environment node
import { describe, expect, it } from "vitest";
import { aiText, checklistText, copyItems, formatImprovementForAi, selectedTitlesText } from "./improvementCopy";

const base = { title: "Faster invoices", description: null, related_module: "projects", priority: "high" };

describe("formatImprovementForAi", () => {
  it("leaves out a description that only repeats the title in other case and spacing", () => {
    expect(formatImprovementForAi({ ...base, description: "  FASTER \n  invoices " }).split("\n")).toEqual([
      "VELMORA Improvement",
      "",
      "Title:",
      "Faster invoices",
      "",
      "Module:",
      "Projects",
      "",
      "Priority:",
      "High",
    ]);
  });

  it.each([
    [
      "a description of its own, trimmed",
      { description: "  Search by amount\ntoo  " },
      "\n\nDescription:\nSearch by amount\ntoo",
    ],
    ["a blank description", { description: "   " }, ""],
    ["an unknown module", { related_module: "chat" }, null],
    ["an unknown priority", { priority: "urgent" }, null],
  ])("%s", (_name, change, tail) => {
    const text = formatImprovementForAi({ ...base, ...change });
    if (tail !== null)
      expect(text).toBe(`VELMORA Improvement\n\nTitle:\nFaster invoices\n\nModule:\nProjects\n\nPriority:\nHigh${tail}`);
    if ("related_module" in change) expect(text).not.toContain("Module:");
    if ("priority" in change) expect(text).not.toContain("Priority:");
  });

  it("trims the title and leaves out a blank one", () => {
    expect(formatImprovementForAi({ ...base, title: "  Spaced  " })).toContain("Title:\nSpaced\n");
    expect(formatImprovementForAi({ ...base, title: "  ", description: "Only details" })).toBe(
      "VELMORA Improvement\n\nModule:\nProjects\n\nPriority:\nHigh\n\nDescription:\nOnly details",
    );
  });
});

describe("copy texts", () => {
  const shown = [
    { id: 1, title: "One", description: null, related_module: "other", priority: "low" },
    { id: 2, title: "Two", description: "Second", related_module: "leads", priority: "medium" },
    { id: 3, title: "Three", description: null, related_module: "calendar", priority: "high" },
  ];

  it.each([
    ["nothing selected: the whole shown list", [], [1, 2, 3]],
    ["two selected, in list order", [3, 1], [1, 3]],
    ["a selected id no longer shown is left out", [9, 2], [2]],
  ])("%s", (_name, ids, expected) => {
    expect(copyItems(shown, new Set(ids)).map((item) => item.id)).toEqual(expected);
  });

  it("writes titles per line, an unticked checklist and AI blocks between rules", () => {
    const two = copyItems(shown, new Set([1, 2]));
    expect(selectedTitlesText(two)).toBe("One\nTwo");
    expect(checklistText(two)).toBe("☐ One\n☐ Two");
    expect(aiText(two)).toBe(
      "VELMORA Improvement\n\nTitle:\nOne\n\nModule:\nOther\n\nPriority:\nLow\n\n---\n\nVELMORA Improvement\n\nTitle:\nTwo\n\nModule:\nLeads\n\nPriority:\nMedium\n\nDescription:\nSecond",
    );
  });
});
