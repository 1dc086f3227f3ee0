import {
  parseStoredWorkspace,
  readStoredWorkspace,
  resolveTemplateScope,
  storeWorkspace,
  TEMPLATE_WORKSPACE_KEY,
} from "./templateWorkspace";

describe("stored templates workspace", () => {
  it.each([
    [null, null],
    ["all", "all"],
    ["12", 12],
    [" 7 ", 7],
    ["", null],
    ["   ", null],
    ["roofing", null],
    ["Infinity", null],
    ["ALL", null],
  ] as const)("reads %j as %j", (raw, expected) => {
    expect(parseStoredWorkspace(raw)).toBe(expected);
  });

  it.each([
    [null, 5, 5],
    [null, null, "all"],
    [null, undefined, "all"],
    ["all", 5, "all"],
    [3, 5, 3],
  ] as const)("stored %j with primary %j opens on %j", (stored, primary, expected) => {
    expect(resolveTemplateScope(stored, primary)).toBe(expected);
  });

  it("writes the choice as text and reads it back", () => {
    storeWorkspace(9);
    expect(localStorage.getItem(TEMPLATE_WORKSPACE_KEY)).toBe("9");
    expect(readStoredWorkspace()).toBe(9);
    storeWorkspace("all");
    expect(readStoredWorkspace()).toBe("all");
    localStorage.clear();
  });
});
