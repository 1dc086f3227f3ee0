// @vitest-environment node
import { contrastRatio, parseHexColor, readableTextColor } from "./contrast";

describe("contrast", () => {
  it.each([
    [[0, 0, 0], [255, 255, 255], 21],
    [[255, 255, 255], [255, 255, 255], 1],
    [[118, 118, 118], [255, 255, 255], 4.54],
  ] as const)("%j against %j is %d:1", (first, second, expected) => {
    expect(contrastRatio(first, second)).toBeCloseTo(expected, 2);
    expect(contrastRatio(second, first)).toBeCloseTo(expected, 2);
  });

  it.each([
    ["#b5652b", "#000000"],
    ["#28534f", "#ffffff"],
    ["#FFF7E0", "#000000"],
    ["#1a2128", "#ffffff"],
    ["blue", "#ffffff"],
    ["#abc", "#ffffff"],
  ])("on %s the text is %s", (background, text) => {
    expect(readableTextColor(background)).toBe(text);
  });

  it("always reaches 4.5:1, also on the mid-tones where neither colour does well", () => {
    for (let grey = 0; grey <= 255; grey += 5) {
      for (const tint of [
        [grey, 0, 0],
        [0, grey, 0],
        [0, 0, grey],
        [grey, grey, grey],
        [grey, 255 - grey, 128],
      ] as const) {
        const hex = `#${tint.map((channel) => channel.toString(16).padStart(2, "0")).join("")}`;
        const text = parseHexColor(readableTextColor(hex));
        expect(contrastRatio(tint, text!), hex).toBeGreaterThanOrEqual(4.5);
      }
    }
  });
});
