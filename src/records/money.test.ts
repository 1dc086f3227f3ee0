// @vitest-environment node
import { centsToDecimalText, formatCents } from "./money";

describe("money", () => {
  it.each([
    [0, "$0.00"],
    [123456, "$1,234.56"],
    [-2500, "-$25.00"],
    [5, "$0.05"],
    [-1, "-$0.01"],
    [900719925474099, "$9,007,199,254,740.99"],
  ])("formatCents(%s) is %s", (cents, text) => expect(formatCents(cents)).toBe(text));

  it.each([
    [1250, "12.5"],
    [700, "7"],
    [101, "1.01"],
    [0, "0"],
    [5, "0.05"],
  ])("cents %s as decimal text %s", (cents, text) => expect(centsToDecimalText(cents)).toBe(text));
});
