import { OPEN_SECTIONS_KEY, readOpenSections, writeOpenSections } from "./openSections";

describe("stored open sections", () => {
  beforeEach(() => localStorage.clear());
  it.each([
    ["missing", null, ["details", "inspection"]],
    ["unreadable", "{not json", ["details", "inspection"]],
    ["not a list", '{"details":true}', ["details", "inspection"]],
    ["a list of other things", "[1,2]", ["details", "inspection"]],
    ["a stored list", '["maintenance","parts"]', ["maintenance", "parts"]],
    ["an empty list", "[]", []],
  ])("%s entry gives %j", (_case, stored, sections) => {
    if (stored !== null) localStorage.setItem(OPEN_SECTIONS_KEY, stored);
    expect([...readOpenSections()]).toEqual(sections);
  });
  it("writes the whole set back", () => {
    writeOpenSections(new Set(["upcoming", "details"]));
    expect(localStorage.getItem(OPEN_SECTIONS_KEY)).toBe('["upcoming","details"]');
  });
});
