// @vitest-environment node
import { formatAccuracyPercent, formatCompletedDate, formatHours, formatSignedHours } from "./accuracyFormats";

describe("accuracy formats", () => {
  it.each([
    [12, "12 hrs"],
    [7.5, "7.5 hrs"],
    [2.25, "2.3 hrs"],
    [0, "0 hrs"],
  ])("formatHours(%d) is %s", (hours, text) => {
    expect(formatHours(hours)).toBe(text);
  });

  it.each([
    [0, "0 hrs"],
    [2, "+2 hrs"],
    [2.5, "+2.5 hrs"],
    [-1, "-1 hrs"],
    [-0.5, "-0.5 hrs"],
    [0.04, "+0.0 hrs"],
  ])("formatSignedHours(%d) is %s", (hours, text) => {
    expect(formatSignedHours(hours)).toBe(text);
  });

  it.each([
    [80, "80%"],
    [79.5, "80%"],
    [79.49, "79%"],
    [0, "0%"],
    [100, "100%"],
  ])("formatAccuracyPercent(%d) is %s", (percent, text) => {
    expect(formatAccuracyPercent(percent)).toBe(text);
  });

  it("writes the completion date with a short month in the viewer's zone", () => {
    expect(formatCompletedDate("2026-03-05T18:00:00Z", "en-US", "America/Denver")).toBe("Mar 5, 2026");
    expect(formatCompletedDate("2026-03-06T03:00:00Z", "en-US", "America/Denver")).toBe("Mar 5, 2026");
    expect(formatCompletedDate("not a date", "en-US")).toBe("");
  });
});
