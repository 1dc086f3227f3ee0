// @vitest-environment node
import { contrastTextColor, eventColorStyle, leadColorStyle, tintColor } from "./calendarColors";

describe("calendar colours", () => {
  it.each([
    ["#ffffff", "#172026"],
    ["#28534f", "#ffffff"],
    ["#d97706", "#ffffff"],
    ["#fde047", "#172026"],
    ["#fff", "#172026"],
    ["", "#172026"],
  ])("text on %s is %s", (color, text) => {
    expect(contrastTextColor(color)).toBe(text);
  });

  it.each([
    ["#28534f", undefined, "rgba(40, 83, 79, 0.16)"],
    ["#d97706", 0.5, "rgba(217, 119, 6, 0.5)"],
    ["bad", 0.3, "rgba(40, 83, 79, 0.3)"],
  ])("tint of %s", (color, alpha, expected) => {
    expect(tintColor(color, alpha)).toBe(expected);
  });

  it("falls back to the default event and lead colours", () => {
    expect(eventColorStyle({ display_color: null })).toMatchObject({ backgroundColor: "#28534f", color: "#ffffff" });
    expect(leadColorStyle()).toMatchObject({ backgroundColor: "#d97706", color: "#ffffff" });
    expect(leadColorStyle("#ffffff")).toMatchObject({ color: "#172026" });
  });
});
