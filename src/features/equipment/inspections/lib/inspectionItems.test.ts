// @vitest-environment node
import { DEFAULT_INSPECTION_ITEMS, parseInspectionItems, toggleInspectionItem } from "./inspectionItems";

describe("parseInspectionItems", () => {
  it.each([
    ["null is the default list", null, [...DEFAULT_INSPECTION_ITEMS]],
    ["empty text is no item", "", []],
    ["commas, repeats, blank lines and blanks around", "Grease, Lights\nGrease\n\n  Tires  ", ["Grease", "Lights", "Tires"]],
    ["carriage returns", "Lights\r\nTires\r\n", ["Lights", "Tires"]],
    ["repeats compare exactly", "Tires\ntires\nTires ", ["Tires", "tires"]],
    ["only separators", " ,\n, \r\n", []],
  ])("%s", (_case, text, items) => {
    expect(parseInspectionItems(text)).toEqual(items);
  });
});

describe("toggleInspectionItem", () => {
  it.each([
    [
      "unticking removes every equal item and rewrites one per line",
      "Grease, Lights\n Grease \n\nTires",
      "Grease",
      false,
      "Lights\nTires",
    ],
    ["ticking appends at the end", "Lights, Tires", "Grease", true, "Lights\nTires\nGrease"],
    ["ticking an empty list", "", "Brakes", true, "Brakes"],
    ["unticking the last item leaves nothing", "Brakes\n", "Brakes", false, ""],
  ])("%s", (_case, text, item, checked, result) => {
    expect(toggleInspectionItem(text, item, checked)).toBe(result);
  });
});
