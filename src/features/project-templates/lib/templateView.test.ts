// @vitest-environment node
import {
  aiText,
  allTasks,
  checklistText,
  copySelectedText,
  copySet,
  currentTemplate,
  formatTemplateHours,
  libraryLine,
  selectedTasks,
  shownSections,
  visibleTemplates,
} from "./templateView";
import { restoredTaskBody, taskFieldsBody, templateChangesBody, newTemplateBody } from "./templateBodies";
import { makeTask, makeTemplate } from "./testTemplates";

describe("formatTemplateHours (US English)", () => {
  it.each([
    [12.5, "12.5 hrs"],
    [1234, "1,234 hrs"],
    [1.125, "1.13 hrs"],
    [0, "0 hrs"],
    ["2.50", "2.5 hrs"],
    ["0.75", "0.75 hrs"],
  ] as const)("%j gives %s", (value, text) => {
    expect(formatTemplateHours(value, "en-US")).toBe(text);
  });
});

describe("library and current template", () => {
  const active = makeTemplate({ id: 1, name: "Active" });
  const starter = makeTemplate({ id: 2, name: "Starter", is_system: true });
  const archived = makeTemplate({ id: 3, name: "Old", is_archived: true, archived_at: "2026-01-01T00:00:00Z" });
  const list = [active, starter, archived];

  it("splits the list by archived_at alone, in the order received", () => {
    expect(visibleTemplates(list, false).map((t) => t.id)).toEqual([1, 2]);
    expect(visibleTemplates(list, true).map((t) => t.id)).toEqual([3]);
    // The flag without an instant is still active.
    expect(visibleTemplates([makeTemplate({ id: 4, is_archived: true })], false)).toHaveLength(1);
  });

  it("takes the selected template when visible, else the first, else none", () => {
    expect(currentTemplate([active, starter], 2)?.id).toBe(2);
    expect(currentTemplate([active, starter], 3)?.id).toBe(1);
    expect(currentTemplate([active, starter], null)?.id).toBe(1);
    expect(currentTemplate([], 1)).toBeNull();
  });

  it.each([
    [makeTemplate({ description: "Cedar deck" }), "Cedar deck"],
    [
      makeTemplate({
        sections: [
          { category: "project_tasks", title: "Tasks", tasks: [makeTask(), makeTask(), makeTask()] },
          { category: "materials", title: "Materials", tasks: [makeTask(), makeTask()] },
        ],
      }),
      "2 sections / 5 tasks",
    ],
    [makeTemplate({ description: "  " }), "0 sections / 0 tasks"],
  ])("lists an entry with the line %#", (template, line) => {
    expect(libraryLine(template)).toBe(line);
  });
});

describe("sections shown", () => {
  it("puts the fixed three first with their labels, then timeline and custom sections; other categories stay out", () => {
    const template = makeTemplate({
      sections: [
        { category: "custom_punch", title: "Punch List", tasks: [makeTask({ title: "Touch up" })] },
        { category: "project_tasks", title: "Work", tasks: [makeTask({ title: "Frame" })] },
        { category: "oddball", title: "Odd", tasks: [makeTask()] },
        { category: "timeline", title: "Milestones", tasks: [] },
      ],
    });
    expect(shownSections(template).map((section) => [section.category, section.title, section.tasks.length])).toEqual([
      ["materials", "Materials", 0],
      ["equipment", "Equipment", 0],
      ["project_tasks", "Work", 1],
      ["custom_punch", "Punch List", 1],
      ["timeline", "Milestones", 0],
    ]);
  });
});

describe("selection and copied texts", () => {
  const frame = makeTask({ title: "Frame", estimated_hours: 12.5, default_checked: true });
  const stain = makeTask({ title: "Stain" });
  const screws = makeTask({ title: "Screws", category: "materials", estimated_hours: "0.00" });
  const template = makeTemplate({
    name: "Deck",
    sections: [
      { category: "project_tasks", title: "Tasks", tasks: [frame, stain] },
      { category: "materials", title: "Materials", tasks: [screws] },
    ],
  });
  const tasks = allTasks(template);

  it("orders tasks section after section and ignores selected ids that are gone", () => {
    expect(tasks.map((task) => task.title)).toEqual(["Frame", "Stain", "Screws"]);
    expect(selectedTasks(tasks, new Set([screws.id, 99999, frame.id])).map((task) => task.title)).toEqual(["Frame", "Screws"]);
  });

  it("copies the selection, or every task when nothing is selected", () => {
    expect(copySet(tasks, [])).toBe(tasks);
    expect(copySet(tasks, [stain])).toEqual([stain]);
  });

  it("writes Copy Selected with the name, an empty line and the estimates in brackets", () => {
    expect(copySelectedText("Deck", [frame, stain])).toBe("Deck\n\nFrame (12.5 hrs)\nStain");
    expect(copySelectedText("Deck", [screws])).toBe("Deck\n\nScrews (0 hrs)");
  });

  it("never ticks the checklist and ticks default-checked tasks for AI", () => {
    expect(checklistText(tasks)).toBe("☐ Frame\n☐ Stain\n☐ Screws");
    expect(aiText("Deck", tasks)).toBe("Project Template: Deck\n\n☑ Frame\n☐ Stain\n☐ Screws");
  });
});

describe("request bodies", () => {
  it.each([
    ["", null],
    ["0", 0],
    ["-1", null],
    [" 2.25 ", 2.25],
    ["abc", null],
  ])("sends the hours field %j as %j", (hours, expected) => {
    expect(taskFieldsBody({ title: " Frame ", notes: "  ", hours, defaultChecked: false })).toEqual({
      title: "Frame",
      notes: null,
      estimated_hours: expected,
      default_checked: false,
    });
  });

  it("trims template texts and sends empty ones as null, the name as typed even when empty", () => {
    expect(newTemplateBody(2, { name: " Deck ", description: " ", notes: "ignored" })).toEqual({
      business_id: 2,
      name: "Deck",
      description: null,
      notes: null,
    });
    expect(
      templateChangesBody({ name: "  ", description: " Cedar ", notes: "", operatingProcedureLinks: " https://sop " }),
    ).toEqual({
      name: "",
      description: "Cedar",
      notes: null,
      operating_procedure_links: "https://sop",
    });
  });

  it("puts a deleted task back exactly as it was, position included", () => {
    const task = makeTask({
      category: "materials",
      title: "Boards",
      notes: "Cedar",
      estimated_hours: "2.50",
      default_checked: true,
      position: 3,
    });
    expect(restoredTaskBody(task)).toEqual({
      category: "materials",
      title: "Boards",
      notes: "Cedar",
      estimated_hours: "2.50",
      default_checked: true,
      position: 3,
    });
  });
});
