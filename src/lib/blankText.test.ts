// @vitest-environment node
import { describe, expect, it } from "vitest";
import { isBlankText } from "./blankText";

describe("isBlankText", () => {
  it.each([
    ["empty", "", true],
    ["spaces, tabs and line breaks", " \t\n ", true],
    ["no-break and ideographic spaces", "\u00A0\u3000\u202F", true],
    ["zero-width space and joiners, word joiner", "\u200B\u200C\u200D\u2060", true],
    ["a byte-order mark", "\uFEFF", true],
    ["direction marks", "\u200E\u200F\u061C", true],
    ["a right-to-left override and embeddings", "\u202E\u202A\u202B\u202C", true],
    ["isolates", "\u2066\u2067\u2068\u2069", true],
    ["a soft hyphen", "\u00AD", true],
    ["variation selectors", "\uFE0F\u{E0100}", true],
    ["Hangul fillers and the blank braille pattern", "\u3164\u115F\uFFA0\u2800", true],
    ["a letter", "a", false],
    ["a letter among invisible characters", "\u200B\u202Ea\u2060", false],
    ["an emoji", "\u{1F600}", false],
    ["a digit", "0", false],
    ["an accented letter written with a combining mark", "e\u0301", false],
    ["a lone surrogate: not blank, refused by the service instead", "\uD800", false],
  ])("%s", (_, text, blank) => {
    expect(isBlankText(text)).toBe(blank);
  });

  it("takes a missing text as blank", () => {
    expect(isBlankText(null)).toBe(true);
    expect(isBlankText(undefined)).toBe(true);
  });
});
