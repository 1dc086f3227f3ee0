// @vitest-environment node
import {
  formatHourNumber,
  formatHours,
  formatHoursInput,
  hoursInputError,
  normalizeTaskTitle,
  parseHoursInput,
  readHours,
} from "./taskHours";

describe("task hours", () => {
  it.each([
    [4, "4"],
    [0, "0"],
    [2.5, "2.5"],
    [2.25, "2.3"],
    [0.35, "0.3"],
    [1.05, "1.1"],
    [1.5, "1.5"],
    [12.04, "12.0"],
  ])("formatHourNumber(%s) is %s", (value, text) => {
    expect(formatHourNumber(value)).toBe(text);
  });

  it("adds the unit", () => {
    expect(formatHours(4)).toBe("4 hrs");
    expect(formatHours(2.25)).toBe("2.3 hrs");
  });

  it.each([
    [null, null],
    [undefined, null],
    ["", null],
    ["2.75", 2.75],
    [3, 3],
    ["abc", null],
    [10_000, 10_000],
    ["-10000", -10_000],
    // Beyond what a task may hold: stored by an older service or by hand, read as no value.
    [10_000.25, null],
    [1e9, null],
    [1e308, null],
    ["1e308", null],
    [-1e308, null],
  ])("readHours(%j) is %j", (value, expected) => {
    expect(readHours(value)).toBe(expected);
  });

  it.each([
    [null, ""],
    ["1.25", "1.3"],
    [8, "8"],
  ])("formatHoursInput(%j) is %j", (value, text) => {
    expect(formatHoursInput(value)).toBe(text);
  });

  it.each([
    ["", null],
    ["   ", null],
    [" 2.5 ", 2.5],
    ["0", 0],
    ["-1", null],
    ["abc", null],
    ["Infinity", null],
  ])("parseHoursInput(%j) is %j", (text, expected) => {
    expect(parseHoursInput(text)).toBe(expected);
  });

  it.each([
    ["", null],
    ["10000", null],
    ["-1", null],
    ["0.25", null],
    ["10000.25", "Estimated hours must be at most 10,000."],
    ["1e9", "Estimated hours must be at most 10,000."],
    ["1e308", "Estimated hours must be at most 10,000."],
  ])("hoursInputError(%j) is %j", (text, message) => {
    expect(hoursInputError(text, "Estimated hours")).toBe(message);
  });

  it("folds case and white space of titles", () => {
    expect(normalizeTaskTitle("  Frame   Walls\t")).toBe("frame walls");
    expect(normalizeTaskTitle("FRAME walls")).toBe(normalizeTaskTitle("frame  walls "));
  });
});
