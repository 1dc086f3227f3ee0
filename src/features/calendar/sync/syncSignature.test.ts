// @vitest-environment node
import { describe, expect, it } from "vitest";
import { syncSignature } from "./syncSignature";

describe("syncSignature", () => {
  it.each([
    ["", "811c9dc5"],
    ["a", "e40c292c"],
    ["foobar", "bf9cf968"],
    // One code unit, not the two bytes of its UTF-8 form.
    ["é", "6c0b6c44"],
  ])("signs %j as %s", (text, expected) => {
    expect(syncSignature(text)).toBe(expected);
  });

  it("keeps leading zeros and differs between surrogate halves of different characters", () => {
    expect(syncSignature("😀")).toMatch(/^[0-9a-f]{8}$/);
    expect(syncSignature("😀")).not.toBe(syncSignature("😁"));
  });
});
