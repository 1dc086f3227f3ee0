// @vitest-environment node
import { aiChecklistText, checklistText, copySelectedText, itemsToCopy } from "./upcomingCopy";

const item = (id: number, service_item: string, completed = false) => ({ id, service_item, completed });

describe("upcoming maintenance copy", () => {
  const items = [item(1, "Oil change"), item(2, "Replace filter"), item(3, "Grease pins", true), item(4, "  Check tracks ")];

  it.each([
    ["nothing selected: every open item", [], [1, 2, 4]],
    ["a selection in list order", [4, 1], [1, 4]],
    ["only a completed item selected: every open item", [3], [1, 2, 4]],
    ["a completed item beside an open one: the open one", [3, 2], [2]],
    ["ids of another record only: every open item", [90, 91], [1, 2, 4]],
  ])("%s", (_name, selected, ids) => {
    expect(itemsToCopy(items, new Set(selected)).map((entry) => entry.id)).toEqual(ids);
  });

  it("has nothing to copy when every item is completed", () => {
    expect(itemsToCopy([item(3, "Grease pins", true)], new Set([3]))).toEqual([]);
  });

  it("writes the three texts", () => {
    const two = [item(1, "Oil change"), item(2, "Replace filter")];
    expect(copySelectedText(two)).toBe("Oil change\nReplace filter");
    expect(checklistText(two)).toBe("☐ Oil change\n☐ Replace filter");
    expect(aiChecklistText("Skid Steer", two)).toBe("Equipment Maintenance: Skid Steer\n\n☐ Oil change\n☐ Replace filter");
  });

  it("copies service items unchanged, but trims them in checklists and drops blank ones", () => {
    const odd = [item(1, "  Check tracks "), item(2, "   "), item(3, "Oil")];
    expect(copySelectedText(odd)).toBe("  Check tracks \n   \nOil");
    expect(checklistText(odd)).toBe("☐ Check tracks\n☐ Oil");
    expect(aiChecklistText(" Unit 2 ", [])).toBe("Equipment Maintenance:  Unit 2");
  });
});
