// @vitest-environment node
import { moveWidget } from "./moveWidget";

describe("moveWidget", () => {
  const order = ["A", "B", "C", "D"];
  it.each([
    ["A", "C", ["B", "C", "A", "D"]],
    ["D", "B", ["A", "D", "B", "C"]],
    ["B", "C", ["A", "C", "B", "D"]],
    ["C", "B", ["A", "C", "B", "D"]],
    ["A", "D", ["B", "C", "D", "A"]],
    ["B", "B", order],
    ["X", "B", order],
    ["B", "X", order],
  ])("drops %s onto %s", (dragged, target, expected) => {
    const result = moveWidget(order, dragged, target);
    expect(result).toEqual(expected);
    expect(result).not.toBe(order);
  });
  it("leaves the given order untouched", () => {
    const given = [...order];
    moveWidget(given, "A", "D");
    expect(given).toEqual(order);
  });
});
