// @vitest-environment node
import { packWidgetColumns } from "./packWidgetColumns";

const at = (...pairs: Array<[number, number]>) => pairs.map(([column, top]) => ({ column, top }));

describe("packWidgetColumns", () => {
  it.each([
    // The first row stays top-aligned (bottom alignment would make its tops decrease); the second meets at 236.
    ["two columns, a second row bottom-aligned", [100, 120, 120, 100], 2, 16, at([0, 0], [1, 0], [0, 116], [1, 136]), 236],
    [
      "a column beyond the tolerance is left for a later row",
      [100, 150, 100, 100],
      2,
      16,
      at([0, 0], [1, 0], [0, 116], [1, 166]),
      266,
    ],
    ["a tall card leaves the next one to the short column", [100, 300, 120], 2, 16, at([0, 0], [1, 0], [0, 116]), 300],
    ["five equal cards in two columns", [100, 100, 100, 100, 100], 2, 16, at([0, 0], [1, 0], [0, 116], [1, 116], [0, 232]), 332],
    ["three columns and two cards", [80, 200], 3, 16, at([0, 0], [1, 0]), 200],
    ["one column stacks in order", [50, 70, 30], 1, 10, at([0, 0], [0, 60], [0, 140]), 170],
    ["a column count below 1 counts as 1", [50, 70], 0, 10, at([0, 0], [0, 60]), 130],
    ["no cards", [], 3, 16, [], 0],
  ])("%s", (_name, heights, columns, gap, positions, totalHeight) => {
    expect(packWidgetColumns(heights, columns, gap)).toEqual({ positions, totalHeight });
  });

  it("caps the tolerance at 40 for wide gaps", () => {
    // Gap 30: the tolerance is 40, not 60, so column 1 (at 85 against 30) is left out of the second row.
    expect(packWidgetColumns([0, 55, 10], 2, 30).positions[2]).toEqual({ column: 0, top: 30 });
    // Bottoms 40 and 81: 41 apart, so the third card goes alone into column 0, and the fourth, at 80 against 81, after it.
    expect(packWidgetColumns([10, 51, 10, 10], 2, 30).positions.slice(2)).toEqual(at([0, 40], [0, 81]));
  });

  // Each case breaks one condition of bottom alignment (the others hold); the second row keeps the common top R.
  it.each([
    // Bottoms 136 and 116 (R = 136): aligned tops 146 and 116 push 10 in all, within T, but decrease.
    ["aligned tops would decrease from left to right", [120, 100, 100, 130], 2, at([0, 136], [1, 136])],
    // Bottoms 116, 116, 146 (R = 146): aligned tops 116, 151, 151 push 40 in all (less than 60), but 35 > T = 32 on column 1.
    ["a push beyond the tolerance", [100, 100, 130, 135, 100, 100], 3, at([0, 146], [1, 146], [2, 146])],
    // Bottoms 116, 116, 146 (R = 146): aligned tops 116, 146, 176 push 30 each, 60 in all: not less than R's 60.
    ["pushes no smaller than the row top's", [100, 100, 130, 160, 130, 100], 3, at([0, 146], [1, 146], [2, 146])],
    // Bottoms 116, 126, 116: two cards for three candidates; aligning 116 and 126 would push nothing, yet R = 126 holds.
    ["a row that does not use every candidate", [100, 110, 100, 110, 100], 3, at([0, 126], [1, 126])],
  ])("keeps the common top when %s", (_name, heights, columns, secondRow) => {
    expect(packWidgetColumns(heights, columns, 16).positions.slice(columns)).toEqual(secondRow);
  });

  it("never starts a later card above an earlier row's top", () => {
    const { positions } = packWidgetColumns([300, 20, 20, 20, 20], 2, 16);
    for (let index = 1; index < positions.length; index += 1) {
      expect(positions[index].top).toBeGreaterThanOrEqual(Math.min(...positions.slice(0, index).map((position) => position.top)));
    }
  });
});
